#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/net/wire/Transport.h"

// A client's link that can be lost: while Away, its connects fail as they do without Wi-Fi;
// otherwise it is the transport it wraps.
class AwayLink : public ClientTransport {
public:
    explicit AwayLink(std::unique_ptr<ClientTransport> inner) : _inner(std::move(inner)) {}

    void Connect(const std::string& host, uint16_t port) override {
        _refused = Away;
        if (!Away) {
            _inner->Connect(host, port);
        }
    }
    void Send(Channel channel, std::span<const uint8_t> bytes) override {
        _inner->Send(channel, bytes);
    }
    void Disconnect() override { _inner->Disconnect(); }
    void Poll(const Events& events) override {
        if (_refused) {
            _refused = false;
            events.Disconnected(DisconnectCause::ConnectFailed);
            return;
        }
        _inner->Poll(events);
    }
    bool IsConnected() const override { return _inner->IsConnected(); }
    const ClientTransport& Inner() const { return *_inner; }

    bool Away = false;

private:
    std::unique_ptr<ClientTransport> _inner;
    bool _refused = false;
};
