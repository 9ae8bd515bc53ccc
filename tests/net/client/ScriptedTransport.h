/*
 * Stands in for a network connection so that a test decides what the client receives and when.
 * Pushed events queue up as functions and run in push order when the client polls, while outgoing
 * bytes are decoded at once and kept for inspection. The connected flag follows the queued steps,
 * so it changes during Poll, except when the client itself disconnects.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// A client transport driven by the test: what the test pushes arrives at the next Poll, and
// everything the client sends is kept, decoded.
class ScriptedTransport : public ClientTransport {
public:
    std::vector<std::pair<Channel, protocol::Message>> Sent;

    void Connect(const std::string&, uint16_t) override {}
    void Send(Channel channel, std::span<const uint8_t> bytes) override {
        std::string error;
        auto message = protocol::Decode(bytes, nullptr, error);
        // A fatal assertion returns from Send here, so bytes that fail to decode are never added
        // to Sent.
        ASSERT_TRUE(message.has_value()) << error;
        Sent.emplace_back(channel, std::move(*message));
    }
    void Disconnect() override { _connected = false; }
    void Poll(const Events& events) override {
        // The queue is taken out before it runs, so a step pushed from inside a callback waits for
        // the next Poll and cannot disturb this loop.
        auto script = std::move(_script);
        _script.clear();
        for (auto& step : script) {
            step(events);
        }
    }
    bool IsConnected() const override { return _connected; }

    void PushConnected() {
        _script.push_back([this](const Events& e) {
            // Set before the callback, so code reacting to the connection already sees
            // IsConnected() as true.
            _connected = true;
            e.Connected();
        });
    }
    void Push(const protocol::Message& message, Channel channel = Channel::Reliable) {
        PushBytes(protocol::Encode(message), channel);
    }
    void PushBytes(std::vector<uint8_t> bytes, Channel channel = Channel::Reliable) {
        _script.push_back([bytes, channel](const Events& e) { e.Received(channel, bytes); });
    }
    void PushDisconnected(DisconnectCause cause) {
        _script.push_back([this, cause](const Events& e) {
            _connected = false;
            e.Disconnected(cause);
        });
    }

    // The messages of kind T sent so far.
    template <class T>
    std::vector<T> SentOf() const {
        std::vector<T> out;
        for (const auto& [channel, message] : Sent) {
            if (const T* m = std::get_if<T>(&message)) {
                out.push_back(*m);
            }
        }
        return out;
    }

private:
    std::vector<std::function<void(const Events&)>> _script;
    bool _connected = false;
};
