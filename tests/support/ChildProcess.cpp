/*
 * Starts a program with its output sent to temporary files and follows it by polling those files
 * and the process state. The pid ties the methods together: it is positive only from a successful
 * start until the exit status is collected, and signalling, waiting and the final kill act only in
 * that span. The files stay readable after the exit, until the object is destroyed.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// Waits after the kill so that no zombie is left behind. The files go last, and the error_code
// overloads keep a failed removal from throwing out of the destructor.
ChildProcess::~ChildProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(_out, ignored);
    std::filesystem::remove(_err, ignored);
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments) {
    static int count = 0;
    // The pid separates test processes running at the same time, the counter the children of one
    // process.
    const std::string stem =
        "fourfold-process-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
    _out = std::filesystem::temp_directory_path() / (stem + ".out");
    _err = std::filesystem::temp_directory_path() / (stem + ".err");
    std::vector<std::string> all = {path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn is
    // done. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // A failed spawn leaves the pid unspecified, and a stray positive value would later be
        // signalled.
        _pid = -1;
    }
    return spawned == 0;
}

std::string ChildProcess::Stdout() const {
    return ReadAll(_out);
}

std::string ChildProcess::Stderr() const {
    return ReadAll(_err);
}

// Reads the file from its start on each round, so a repeated call finds the same first match
// again. A line equal to the prefix also gives "".
std::string ChildProcess::WaitForLine(Stream stream, const std::string& prefix,
                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream lines(stream == Stream::Stdout ? Stdout() : Stderr());
        for (std::string line; std::getline(lines, line);) {
            // Reaching the end of the file means the line has no newline yet. "port 12" may still
            // become "port 1234", so it is left for the next round.
            if (!lines.eof() && line.starts_with(prefix)) {
                return line.substr(prefix.size());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

void ChildProcess::Signal(int signal) {
    if (_pid > 0) {
        kill(_pid, signal);
    }
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (_pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            // Once collected, the pid may be given to another process, so it is dropped here. A
            // further Wait returns -1 at once.
            _pid = -1;
            // A death by signal is reported as shells do: SIGKILL, number 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}
