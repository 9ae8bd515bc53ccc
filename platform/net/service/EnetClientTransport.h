#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/net/service/EnetSupport.h"
#include "platform/net/wire/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

struct EnetClientOptions {
    // How long a connect may stay unanswered before it fails.
    uint32_t ConnectTimeoutMs = 5000;
    // What the connect timeout counts time by; empty: EnetSupport::SteadyMs.
    EnetSupport::Clock Clock;
    // Resolves a host that is not a numeric IPv4 address; empty: EnetSupport::SystemResolve.
    EnetSupport::Resolver Resolve;
};

// The client side of the ENet transport: one connection to a fourfold-server. Everything runs
// on the caller's thread; what Send queues is flushed at once. The end of a connection (Disconnect,
// or destroying a connected transport) is graceful: what was sent last (the room's next scene, a
// last score) still reaches the server, resent if it was lost, before the server hears of the
// end; it waits up to CloseWaitMs for that.
class EnetClientTransport final : public ClientTransport {
public:
    // How long the end of a connection waits, at most, for the server to acknowledge what was
    // sent and then the end itself.
    static constexpr uint32_t CloseWaitMs = 2000;

    explicit EnetClientTransport(EnetClientOptions options = {});
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    // Starts connecting to `host`: a numeric IPv4 address as it is, a name through the
    // resolver (the system's blocks). A failed lookup reports HostNameLookupFailed, an
    // unanswered connect ConnectFailed, both through Poll.
    void Connect(const std::string& host, uint16_t port) override;
    // Sends on the channel; dropped (logged) when not connected or over the message limit.
    void Send(Channel channel, std::span<const uint8_t> bytes) override;
    // Ends the connection once the server has what was sent (at most CloseWaitMs); Poll then
    // reports ClientRequest.
    void Disconnect() override;
    // Delivers what happened since the last poll. A server's disconnect carries its cause;
    // silence past the peer timeout reads as Timeout.
    void Poll(const Events& events) override;
    // Connected and not closing.
    bool IsConnected() const override { return _state == State::Connected; }

private:
    enum class State : uint8_t { Idle, Connecting, Connected };

    void Close();
    // Ends the connection once every reliable packet sent is acknowledged, waiting up to
    // CloseWaitMs; then at once.
    void CloseGracefully();
    void Handle(const ENetEvent& event, const Events& events);

    EnetClientOptions _options;
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
    State _state = State::Idle;
    uint64_t _connectDeadlineMs = 0;
    std::optional<DisconnectCause> _pendingDisconnect;
};
