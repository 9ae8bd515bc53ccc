/*
 * Runs a real redis-server as a child process for a test, from choosing a port to removing its
 * files. The constructor fixes the port and folder once, so a Start after a Kill comes back at the
 * same address. Start writes the settings file, launches the binary and reads the child's output
 * until the server reports that it accepts connections.
 */
#include "tests/support/RedisProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

// A TCP port on the loopback that nothing listens on now.
uint16_t FreePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back; if either call
    // fails the result is 0.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

}  // namespace

RedisProcess::RedisProcess() : _port(FreePort()) {
    std::random_device random;
    // The process id and a random number keep test runs side by side out of each other's folders.
    _folder = std::filesystem::temp_directory_path() /
              ("fourfold-redis-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(_folder);
}

RedisProcess::~RedisProcess() {
    // The server must end before its working folder is removed; the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    _process.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::string RedisProcess::Binary() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "/usr/bin:/usr/local/bin" : path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "redis-server";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

bool RedisProcess::Start(const std::string& password) {
    const std::filesystem::path settings = _folder / "redis.conf";
    {
        // The inner scope closes the file, so its contents are written out before the server reads
        // it.
        std::ofstream file(settings);
        file << "port " << _port << "\nbind 127.0.0.1\ndir " << _folder.string()
             << "\nsave \"\"\nappendonly no\ndaemonize no\nlogfile \"\"\n";
        if (!password.empty()) {
            file << "requirepass " << password << "\n";
        }
    }
    std::filesystem::permissions(
        settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Replacing the pointer first ends a server left from an earlier Start, which would still hold
    // the port.
    _process = std::make_unique<ChildProcess>();
    if (!_process->Start(Binary(), {settings.string()})) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (_process->Stdout().find("Ready to accept connections") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After a timeout the child stays in _process, so Kill or the destructor still ends it.
    return false;
}

void RedisProcess::Kill() {
    if (_process) {
        _process->Signal(SIGKILL);
        // Waits for the exit so that a following Start can bind the same port.
        _process->Wait(std::chrono::seconds(5));
        _process.reset();
    }
}
