#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/wire/Transport.h"

class App;
class NetworkClient;

// The room services one app can reach: the in-process one it was set up with (offline, bots
// only), if any, and fourfold-servers by "HOST[:PORT]". Points the app's network client at one of
// them while it is disconnected, keeping the in-process transport aside while a server is used.
class RoomServers {
public:
    // Makes a transport to a remote server (ENet in the game).
    using Factory = std::function<std::unique_ptr<ClientTransport>()>;

    // `current` is the address the client's transport reaches now ("": the in-process service).
    RoomServers(Factory remote, std::string current);

    // Installs the app's room servers; the app owns them.
    static RoomServers& Install(App& app, Factory remote, std::string current);
    // The app's room servers, or nullptr when it has none.
    static RoomServers* Of(App& app);

    // The address in use: "" for the in-process service.
    const std::string& Current() const { return _current; }
    // Points `client` at `address` ("" or blanks: the in-process service) and sets its host and
    // port. False, with the reason in `why`, for an address that is not HOST[:PORT], for the
    // in-process service when the app has none, or while the client is connected.
    bool Use(NetworkClient& client, const std::string& address, std::string& why);
    // A new transport to a remote server, for a connection of its own (an answer probe).
    std::unique_ptr<ClientTransport> MakeRemote() const { return _remote(); }

private:
    Factory _remote;
    std::string _current;
    // The transport set aside: the in-process one while a server is in use.
    std::unique_ptr<ClientTransport> _aside;
    // Whether the app was set up with an in-process service.
    bool _hasInProcess;
};
