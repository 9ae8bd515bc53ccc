/*
 * Launches the child on a loopback port of the system's choosing and learns which one from the
 * line it prints.
 */
#include "tests/net/enet/ServerProcess.h"

bool ServerProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeout) {
    std::vector<std::string> all = {"--port", "0", "--bind", "127.0.0.1"};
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
