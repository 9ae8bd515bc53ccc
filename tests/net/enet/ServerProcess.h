#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

// A server child process (fourfold-server, or anything that prints its port the same way) on a
// free loopback port, killed if still running at the end.
class ServerProcess {
public:
    // Starts `path` with --port `port` (0: any free one) --bind 127.0.0.1 plus `arguments` and
    // waits (bounded) for it to report its port. False when it does not start or report in time.
    bool Start(const std::string& path, const std::vector<std::string>& arguments,
               std::chrono::milliseconds timeout, uint16_t port = 0);
    // A UDP port of the loopback address that is free now (for a server that must know its
    // port before it starts).
    static uint16_t FreePort();
    uint16_t Port() const { return _port; }
    // Waits (bounded) for a line of its standard output that starts with `prefix`; the rest of
    // the line, or "" when none came in time.
    std::string WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout) {
        return _process.WaitForLine(ChildProcess::Stream::Stdout, prefix, timeout);
    }
    // What it logged so far.
    std::string Stderr() const { return _process.Stderr(); }
    pid_t Pid() const { return _process.Pid(); }
    // Sends `signal`.
    void Signal(int signal) { _process.Signal(signal); }
    // Waits (bounded) for the process to exit; its exit code, or -1 when it did not exit.
    int Wait(std::chrono::milliseconds timeout) { return _process.Wait(timeout); }

private:
    ChildProcess _process;
    uint16_t _port = 0;
};
