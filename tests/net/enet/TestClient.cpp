/*
 * Converts messages to bytes and back around the client transport, and drives clients in a loop
 * until a condition holds. What a client has recorded changes only inside Poll, so PumpUntil needs
 * to be given each client its condition depends on.
 */
#include "tests/net/enet/TestClient.h"

#include <thread>

void TestClient::Send(const protocol::Message& message) {
    std::vector<uint8_t> bytes = protocol::Encode(message);
    bool body = std::holds_alternative<protocol::BodySync>(message);
    _transport.Send(body ? Channel::Unreliable : Channel::Reliable, bytes);
}

void TestClient::Poll() {
    ClientTransport::Events events;
    events.Connected = [this] { _connected = true; };
    events.Received = [this](Channel, std::span<const uint8_t> bytes) {
        std::string error;
        if (auto message = protocol::Decode(bytes, nullptr, error)) {
            _received.push_back(std::move(*message));
        }
    };
    events.Disconnected = [this](DisconnectCause cause) {
        _connected = false;
        _disconnected = cause;
    };
    _transport.Poll(events);
}

bool PumpUntil(std::vector<TestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout, const std::function<void()>& service) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (service) {
            service();
        }
        for (TestClient* client : clients) {
            client->Poll();
        }
        if (done()) {
            return true;
        }
        // Without a service step the loop would spin at full speed while waiting for another
        // process.
        if (!service) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Catches a condition met just as time ran out; with a zero timeout this is the only check.
    return done();
}
