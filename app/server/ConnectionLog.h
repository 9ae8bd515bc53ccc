#pragma once

#include "platform/net/wire/Transport.h"

// Logs every connection and its end, then passes each event on to the room service.
class ConnectionLog final : public ServerHandler {
public:
    explicit ConnectionLog(ServerHandler& next) : _next(next) {}

    void OnConnected(PeerId peer, const std::string& address) override;
    void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    void OnDisconnected(PeerId peer, DisconnectCause cause) override;

private:
    ServerHandler& _next;
};
