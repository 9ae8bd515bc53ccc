#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The byte-moving layer under the room service and the client. Two transports implement it: an
// in-process loopback (tests, the offline default) and ENet over UDP. Neither the room service
// nor the game can tell which one carries them.

// A connection's number on the server side, unique while it is connected.
using PeerId = uint32_t;

enum class Channel : uint8_t {
    Reliable = 0,    // ordered and reliable: every operation and event
    Unreliable = 1,  // sequenced, may drop: body sync
};

// Why a connection ended, as the client is told.
enum class DisconnectCause : uint8_t {
    None = 0,
    ClientRequest = 1,         // the client disconnected itself
    ServerShutdown = 2,        // the server stopped
    Timeout = 3,               // nothing heard within the timeout
    ConnectFailed = 4,         // the server did not answer the connect
    HostNameLookupFailed = 5,  // the server's host name could not be resolved
    ProtocolMismatch = 6,      // client and server speak different protocol versions
    ClosedByMaster = 7,        // the room's master client closed this connection
    BadData = 8,               // the peer sent malformed or oversized data
    RateLimited = 9,           // too many connects from one address
};

const char* ToString(DisconnectCause cause);

// Whether `bytes` may go out as one packet: 1 to protocol::MaxMessageBytes bytes (a message is
// never empty: it starts with its kind). Logs an error naming `sender` when not. Every transport
// checks each packet with it before queuing it.
bool IsSendablePacket(std::span<const uint8_t> bytes, const char* sender);

// The server side of a transport, as the room service sees it.
class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Queues `bytes` for `peer` on `channel`; a peer that has gone is skipped.
    virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) = 0;
    // Queues the same `bytes` for every peer of `peers`, as Send to each in turn would. A
    // transport that can share one buffer among the recipients overrides it.
    virtual void SendToMany(std::span<const PeerId> peers, Channel channel,
                            std::span<const uint8_t> bytes);
    // Ends the connection; the peer is told `cause` when the transport can carry it.
    virtual void Disconnect(PeerId peer, DisconnectCause cause) = 0;
};

// What a server transport reports to its owner (the room service host).
class ServerHandler {
public:
    virtual ~ServerHandler() = default;
    virtual void OnConnected(PeerId peer, const std::string& address) = 0;
    virtual void OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) = 0;
    // The peer is gone: nothing more arrives from it and sends to it are skipped. A transport
    // may report a peer it closed itself (BadData: it broke the transport's limits).
    virtual void OnDisconnected(PeerId peer, DisconnectCause cause) = 0;
};

// The client side of a transport. Poll delivers what arrived since the last poll, in order, on
// the calling (main) thread.
class ClientTransport {
public:
    struct Events {
        std::function<void()> Connected;
        std::function<void(Channel channel, std::span<const uint8_t> bytes)> Received;
        std::function<void(DisconnectCause cause)> Disconnected;
    };

    virtual ~ClientTransport() = default;
    // Starts connecting; the outcome arrives through Poll.
    virtual void Connect(const std::string& host, uint16_t port) = 0;
    virtual void Send(Channel channel, std::span<const uint8_t> bytes) = 0;
    // Ends the connection; what was sent before still reaches the server, ahead of the end.
    virtual void Disconnect() = 0;
    virtual void Poll(const Events& events) = 0;
    virtual bool IsConnected() const = 0;
};
