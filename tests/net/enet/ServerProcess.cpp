#include "tests/net/enet/ServerProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

extern char** environ;

ServerProcess::~ServerProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    if (_stdout >= 0) {
        close(_stdout);
    }
}

bool ServerProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeout) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    std::vector<std::string> all = {path, "--port", "0", "--bind", "127.0.0.1"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    int spawned = posix_spawn(&_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    _stdout = pipeFds[0];
    if (spawned != 0) {
        _pid = -1;
        return false;
    }
    // The server prints "listening on <address>:<port>" once bound.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{_stdout, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0) {
            continue;
        }
        char c = 0;
        if (read(_stdout, &c, 1) != 1) {
            return false;  // exited before binding
        }
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        size_t colon = line.rfind(':');
        if (line.starts_with("listening on ") && colon != std::string::npos) {
            _port = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
            return _port != 0;
        }
        line.clear();
    }
    return false;
}

void ServerProcess::Signal(int signal) {
    if (_pid > 0) {
        kill(_pid, signal);
    }
}

int ServerProcess::Wait(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (_pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}
