/*
 * Launches a server child on loopback and learns its port from the line it prints, since port 0
 * leaves the choice to the system; a throwaway UDP bind can also find a port beforehand.
 */
#include "tests/net/enet/ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool ServerProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeout, uint16_t port) {
    std::vector<std::string> all = {"--port", std::to_string(port), "--bind", "127.0.0.1"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    if (!_process.Start(path, all)) {
        return false;
    }
    // The server prints "listening on <address>:<port>" once bound.
    const std::string address =
        _process.WaitForLine(ChildProcess::Stream::Stdout, "listening on ", timeout);
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    _port = static_cast<uint16_t>(std::stoi(address.substr(colon + 1)));
    return _port != 0;
}

uint16_t ServerProcess::FreePort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    // The zeroed sin_port makes the kernel pick a port, which getsockname reads back; a failure
    // leaves port at 0.
    if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (socket >= 0) {
        ::close(socket);
    }
    return port;
}
