#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// A client transport that passes everything through and lets a test send messages of its own
// on it, as a modified client would: the room service sees them from that client's peer.
class ForgingTransport : public ClientTransport {
public:
    explicit ForgingTransport(std::unique_ptr<ClientTransport> inner) : _inner(std::move(inner)) {}

    // Sends `message` as this client, bypassing the client's own checks.
    void Forge(const protocol::Message& message) {
        const std::vector<uint8_t> bytes = protocol::Encode(message);
        _inner->Send(Channel::Reliable, bytes);
    }

    void Connect(const std::string& host, uint16_t port) override { _inner->Connect(host, port); }
    void Send(Channel channel, std::span<const uint8_t> bytes) override {
        _inner->Send(channel, bytes);
    }
    void Disconnect() override { _inner->Disconnect(); }
    void Poll(const Events& events) override { _inner->Poll(events); }
    bool IsConnected() const override { return _inner->IsConnected(); }

private:
    std::unique_ptr<ClientTransport> _inner;
};
