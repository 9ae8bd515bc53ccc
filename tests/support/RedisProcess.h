#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/ChildProcess.h"

// A private redis-server for one test: a free loopback port, a temporary folder for its
// settings and nothing saved to disk. Its settings (the password too) are in a file, never on
// its command line. Killed at the end.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();

    // The redis-server binary found on PATH, or "" when none is installed.
    static std::string Binary();

    // Starts it (again, on the same port after a Kill) and waits, bounded, until it answers.
    bool Start(const std::string& password = "");
    // Ends it at once (SIGKILL), as a crash would.
    void Kill();
    uint16_t Port() const { return _port; }
    // Its process id while it runs (0 before it starts and after a Kill).
    pid_t Pid() const { return _process ? _process->Pid() : 0; }

private:
    std::filesystem::path _folder;
    uint16_t _port = 0;
    std::unique_ptr<ChildProcess> _process;
};
