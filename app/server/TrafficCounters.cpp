/*
 * Messages and disconnects are counted first, then forwarded unchanged; events go through `_next`,
 * null until SetNext, so that call must precede the first event.
 */
#include "app/server/TrafficCounters.h"

size_t TrafficCounters::Index(DisconnectCause cause) {
    const size_t index = static_cast<size_t>(cause);
    // A cause beyond RateLimited shares slot 0, which keeps the index inside both arrays.
    return index < CauseCount ? index : 0;
}

void TrafficCounters::OnConnected(PeerId peer, const std::string& address) {
    _next->OnConnected(peer, address);
}

void TrafficCounters::OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) {
    ++MessagesIn;
    BytesIn += bytes.size();
    _next->OnReceived(peer, channel, bytes);
}

void TrafficCounters::OnDisconnected(PeerId peer, DisconnectCause cause) {
    ++Disconnects[Index(cause)];
    _next->OnDisconnected(peer, cause);
}

void TrafficCounters::Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) {
    ++MessagesOut;
    BytesOut += bytes.size();
    _transport.Send(peer, channel, bytes);
}

void TrafficCounters::SendToMany(std::span<const PeerId> peers, Channel channel,
                                 std::span<const uint8_t> bytes) {
    MessagesOut += peers.size();
    // Ten bytes to three peers add 3 messages and 30 bytes; an empty peer list adds nothing but is
    // still forwarded.
    BytesOut += peers.size() * bytes.size();
    _transport.SendToMany(peers, channel, bytes);
}

void TrafficCounters::Disconnect(PeerId peer, DisconnectCause cause) {
    ++ClosedByServer[Index(cause)];
    _transport.Disconnect(peer, cause);
}
