#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/net/service/RoomService.h"
#include "platform/net/wire/Transport.h"

// Runs a RoomService behind a server transport: decodes what peers send, encodes what the
// service answers. A peer whose bytes do not decode is closed with BadData; the others notice
// nothing but its leaving.
class RoomServiceHost : public ServerHandler, private RoomServiceOutput {
public:
    // `transport` (and `registry`, when given) must outlive the host; hand the host to the
    // transport as its handler.
    explicit RoomServiceHost(ServerTransport& transport, RoomServiceLimits limits = {},
                             RoomRegistry* registry = nullptr);

    void OnConnected(PeerId peer, const std::string& address) override;
    void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    void OnDisconnected(PeerId peer, DisconnectCause cause) override;

    // Advances the service's clock (the grace of lost seats).
    void Tick(float dt);

    // The service's limits from now on (RoomService::SetLimits).
    void SetLimits(const RoomServiceLimits& limits) { _service.SetLimits(limits); }

    // The service, for inspection.
    const RoomService& Service() const { return _service; }

private:
    void Send(PeerId peer, Channel channel, const protocol::Message& message) override;
    // Encodes once: every recipient of a broadcast gets the same bytes.
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    const protocol::Message& message) override;
    void Close(PeerId peer, DisconnectCause cause) override;

    ServerTransport& _transport;
    RoomService _service;
    std::vector<uint8_t> _sendBuffer;  // the encoding buffer of sends, kept for its room
};
