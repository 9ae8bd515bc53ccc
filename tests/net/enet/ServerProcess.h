#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A server child process (fourfold-server, or anything that prints its port the same way) on a
// free loopback port, killed if still running at the end.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts `path` with --port 0 --bind 127.0.0.1 plus `arguments` and waits (bounded) for it
    // to report its port. False when it does not start or report in time.
    bool Start(const std::string& path, const std::vector<std::string>& arguments,
               std::chrono::milliseconds timeout);
    uint16_t Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    // Sends `signal`.
    void Signal(int signal);
    // Waits (bounded) for the process to exit; its exit code, or -1 when it did not exit.
    int Wait(std::chrono::milliseconds timeout);

private:
    pid_t _pid = -1;
    int _stdout = -1;
    uint16_t _port = 0;
};
