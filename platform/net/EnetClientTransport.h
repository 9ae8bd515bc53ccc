#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/net/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

// The client side of the ENet transport: one connection to a fourfold-server. Everything runs
// on the caller's thread; what Send queues is flushed at once.
class EnetClientTransport final : public ClientTransport {
public:
    // `connectTimeoutMs`: how long a connect may stay unanswered before it fails.
    explicit EnetClientTransport(uint32_t connectTimeoutMs = 5000);
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    // Resolves `host` (blocking lookup) and starts connecting. A failed lookup reports
    // HostNameLookupFailed, an unanswered connect ConnectFailed, both through Poll.
    void Connect(const std::string& host, uint16_t port) override;
    // Sends on the channel; dropped (logged) when not connected or over the message limit.
    void Send(Channel channel, std::span<const uint8_t> bytes) override;
    // Ends the connection at once; Poll then reports ClientRequest.
    void Disconnect() override;
    // Delivers what happened since the last poll. A server's disconnect carries its cause;
    // silence past the peer timeout reads as Timeout.
    void Poll(const Events& events) override;
    // Connected and not closing.
    bool IsConnected() const override { return _state == State::Connected; }

private:
    enum class State : uint8_t { Idle, Connecting, Connected };

    void Close();
    void Handle(const ENetEvent& event, const Events& events);

    uint32_t _connectTimeoutMs;
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
    State _state = State::Idle;
    std::chrono::steady_clock::time_point _connectDeadline;
    std::optional<DisconnectCause> _pendingDisconnect;
};
