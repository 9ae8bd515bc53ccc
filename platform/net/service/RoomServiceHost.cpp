#include "platform/net/service/RoomServiceHost.h"

#include "platform/engine/Log.h"

RoomServiceHost::RoomServiceHost(ServerTransport& transport, RoomServiceLimits limits,
                                 RoomRegistry* registry)
    : _transport(transport), _service(*this, limits, registry) {}

void RoomServiceHost::OnConnected(PeerId peer, const std::string& /*address*/) {
    _service.OnConnected(peer);
}

void RoomServiceHost::OnReceived(PeerId peer, Channel /*channel*/, std::span<const uint8_t> bytes) {
    std::string error;
    // The service relays custom values as their opaque payloads, so it knows no custom types.
    std::optional<protocol::Message> message = protocol::Decode(bytes, nullptr, error);
    if (!message) {
        Log::Error(
            "Room service: closing connection {}: undecodable message ({}); the client "
            "must speak protocol version {}",
            peer, error, protocol::Version);
        _service.OnDisconnected(peer, DisconnectCause::BadData);
        _transport.Disconnect(peer, DisconnectCause::BadData);
        return;
    }
    _service.OnMessage(peer, *message);
}

void RoomServiceHost::OnDisconnected(PeerId peer, DisconnectCause cause) {
    _service.OnDisconnected(peer, cause);
}

void RoomServiceHost::Tick(float dt) {
    _service.Tick(dt);
}

// A message that does not encode is not sent at all (Encode logged why): no empty packet.
// The encoding buffer is taken for a send and handed back after it, so that sending allocates
// nothing per message and a send from inside the transport's call starts a buffer of its own.
void RoomServiceHost::Send(PeerId peer, Channel channel, const protocol::Message& message) {
    std::vector<uint8_t> bytes = std::move(_sendBuffer);
    if (protocol::EncodeInto(message, bytes)) {
        _transport.Send(peer, channel, bytes);
    }
    _sendBuffer = std::move(bytes);
}

void RoomServiceHost::SendToMany(std::span<const PeerId> peers, Channel channel,
                                 const protocol::Message& message) {
    std::vector<uint8_t> bytes = std::move(_sendBuffer);
    if (protocol::EncodeInto(message, bytes)) {
        _transport.SendToMany(peers, channel, bytes);
    }
    _sendBuffer = std::move(bytes);
}

void RoomServiceHost::Close(PeerId peer, DisconnectCause cause) {
    _transport.Disconnect(peer, cause);
}
