#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/net/wire/Transport.h"

// Counts what the room service receives and sends and the connections it ends, by passing
// every call through: a handler in front of the room service and a transport behind it.
class TrafficCounters final : public ServerHandler, public ServerTransport {
public:
    // Events go on to `next` (the room service); sends and disconnects to `transport`.
    explicit TrafficCounters(ServerTransport& transport) : _transport(transport) {}
    void SetNext(ServerHandler& next) { _next = &next; }

    void OnConnected(PeerId peer, const std::string& address) override;
    void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    void OnDisconnected(PeerId peer, DisconnectCause cause) override;

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    std::span<const uint8_t> bytes) override;
    void Disconnect(PeerId peer, DisconnectCause cause) override;

    static constexpr size_t CauseCount = static_cast<size_t>(DisconnectCause::RateLimited) + 1;

    uint64_t MessagesIn = 0;
    uint64_t BytesIn = 0;
    // Per recipient: a broadcast to four peers counts four messages.
    uint64_t MessagesOut = 0;
    uint64_t BytesOut = 0;
    // Connections the server ended, by the cause it gave.
    std::array<uint64_t, CauseCount> ClosedByServer{};
    // Connections that ended, by cause, whoever ended them.
    std::array<uint64_t, CauseCount> Disconnects{};

private:
    static size_t Index(DisconnectCause cause);

    ServerTransport& _transport;
    ServerHandler* _next = nullptr;
};
