#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "platform/net/service/EnetClientTransport.h"
#include "platform/net/wire/Protocol.h"

// One ENet client speaking raw protocol messages, recording what it receives. Its connect
// timeout counts on a clock of its own that moves only by Advance; `resolve` stands in for the
// system's resolver (empty: every name fails to resolve).
class TestClient {
public:
    explicit TestClient(uint32_t connectTimeoutMs = 2000, EnetSupport::Resolver resolve = {})
        : _transport({connectTimeoutMs, [this] { return _nowMs; },
                      resolve ? std::move(resolve)
                              : [](const std::string&, uint32_t&) { return false; }}) {}
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // Moves this client's clock on.
    void Advance(uint64_t ms) { _nowMs += ms; }

    void Connect(const std::string& host, uint16_t port) { _transport.Connect(host, port); }
    void Send(const protocol::Message& message);
    void SendBytes(Channel channel, std::span<const uint8_t> bytes) {
        _transport.Send(channel, bytes);
    }
    void Poll();

    // The first received message of kind T, if any.
    template <class T>
    const T* Find() const {
        for (const protocol::Message& message : _received) {
            if (const T* found = std::get_if<T>(&message)) {
                return found;
            }
        }
        return nullptr;
    }

    EnetClientTransport& Transport() { return _transport; }
    bool Connected() const { return _connected; }
    std::optional<DisconnectCause> Disconnected() const { return _disconnected; }
    const std::vector<protocol::Message>& Received() const { return _received; }

private:
    uint64_t _nowMs = 0;
    EnetClientTransport _transport;
    bool _connected = false;
    std::optional<DisconnectCause> _disconnected;
    std::vector<protocol::Message> _received;
};

// Polls `clients` and runs `service` (if any) until `done` holds or `timeout` passes.
bool PumpUntil(std::vector<TestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout, const std::function<void()>& service = {});
