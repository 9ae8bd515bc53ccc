#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A child process of a test (the game, the room server) whose standard output and error go to
// files of its own, read back while it runs; killed if still running at the end.
class ChildProcess {
public:
    enum class Stream { Stdout, Stderr };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `path` with `arguments`; false when it could not be started.
    bool Start(const std::string& path, const std::vector<std::string>& arguments);
    // What it wrote so far.
    std::string Stdout() const;
    std::string Stderr() const;
    // Waits (bounded) for a whole line of `stream` that starts with `prefix`; the rest of the
    // line, or "" when none came in time.
    std::string WaitForLine(Stream stream, const std::string& prefix,
                            std::chrono::milliseconds timeout);
    pid_t Pid() const { return _pid; }
    // Sends `signal` while it runs.
    void Signal(int signal);
    // Waits (bounded) for the process to exit; its exit code, or -1 when it did not exit.
    int Wait(std::chrono::milliseconds timeout);

private:
    pid_t _pid = -1;
    std::filesystem::path _out;
    std::filesystem::path _err;
};
