/*
 * Moves the network client between an in-process room service and a remote server. Use checks the
 * address first, swaps the client's transport when the kind of service changes, and records the
 * new address last, so a refused call leaves _current and the settings as they were. _current
 * carries the state between calls: empty means in-process, otherwise it holds the server's
 * address.
 */
#include "platform/net/client/RoomServers.h"

#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/service/ServerAddress.h"

// _hasInProcess reads the member _current, which is declared before it and so is already set; the
// parameter has been moved from by then.
RoomServers::RoomServers(Factory remote, std::string current)
    : _remote(std::move(remote)), _current(std::move(current)), _hasInProcess(_current.empty()) {}

RoomServers& RoomServers::Install(App& app, Factory remote, std::string current) {
    return app.Install(std::make_unique<RoomServers>(std::move(remote), std::move(current)));
}

RoomServers* RoomServers::Of(App& app) {
    return app.Find<RoomServers>();
}

bool RoomServers::Use(NetworkClient& client, const std::string& address, std::string& why) {
    const bool inProcess = address.find_first_not_of(" \t\r\n") == std::string::npos;
    std::optional<ServerAddress> remote;
    if (!inProcess) {
        remote = ServerAddress::ParseRoomServer(address);
        if (!remote) {
            why = "\"" + address + "\" is not a server address; write HOST or HOST:PORT, e.g. " +
                  "example.org:27960, or leave it empty to play with bots";
            return false;
        }
    } else if (!_hasInProcess) {
        why = "this game has no room service of its own; give a server as HOST or HOST:PORT";
        return false;
    }
    const bool wasRemote = !_current.empty();
    bool switched = true;
    if (remote && !wasRemote) {
        std::unique_ptr<ClientTransport> transport = _remote();
        switched = client.SwapTransport(transport);
        if (switched) {
            _aside = std::move(transport);
        }
    } else if (!remote && wasRemote) {
        switched = client.SwapTransport(_aside);
    }
    // Going from one server to another swaps no transport, so IsConnected is what refuses that
    // change during a connection.
    if (!switched || (remote && client.IsConnected())) {
        why = "the game is connected; log out first";
        return false;
    }
    _current = remote ? remote->Host + ":" + std::to_string(remote->Port) : std::string();
    if (remote) {
        client.Settings().Host = remote->Host;
        client.Settings().Port = remote->Port;
    }
    return true;
}
