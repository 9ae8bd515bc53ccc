/*
 * Shared behaviour behind the transport interfaces: a plain fan-out built on Send, printable names
 * for disconnect causes, and the size check a packet must pass before it is queued.
 */
#include "platform/net/wire/Transport.h"

#include "platform/engine/Log.h"
#include "platform/net/wire/Protocol.h"

// Makes one Send call per entry in list order: an empty list sends nothing, and a peer listed
// twice gets the bytes twice.
void ServerTransport::SendToMany(std::span<const PeerId> peers, Channel channel,
                                 std::span<const uint8_t> bytes) {
    for (PeerId peer : peers) {
        Send(peer, channel, bytes);
    }
}

const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::ClientRequest:
            return "ClientRequest";
        case DisconnectCause::ServerShutdown:
            return "ServerShutdown";
        case DisconnectCause::Timeout:
            return "Timeout";
        case DisconnectCause::ConnectFailed:
            return "ConnectFailed";
        case DisconnectCause::HostNameLookupFailed:
            return "HostNameLookupFailed";
        case DisconnectCause::ProtocolMismatch:
            return "ProtocolMismatch";
        case DisconnectCause::ClosedByMaster:
            return "ClosedByMaster";
        case DisconnectCause::BadData:
            return "BadData";
        case DisconnectCause::RateLimited:
            return "RateLimited";
    }
    // The switch has no default, so a number without an enumerator, such as a byte 42 cast to
    // DisconnectCause, ends up here.
    return "Unknown";
}

bool IsSendablePacket(std::span<const uint8_t> bytes, const char* sender) {
    if (bytes.empty()) {
        Log::Error("{}: not sending an empty packet; a message holds at least its kind byte",
                   sender);
        return false;
    }
    // The limit itself still passes: 65536 bytes go out, 65537 are refused.
    if (bytes.size() > protocol::MaxMessageBytes) {
        Log::Error("{}: not sending {} bytes: over the {} byte message limit", sender, bytes.size(),
                   protocol::MaxMessageBytes);
        return false;
    }
    return true;
}
