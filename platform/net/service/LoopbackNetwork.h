#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/net/wire/Transport.h"

// An in-process network: the server transport of one room service host and any number of
// client transports, all in one process. Nothing moves until Tick runs (a Simulation ticker),
// so a run with the same seed and the same calls repeats exactly.
//
// Each packet arrives after Delay plus a seeded share of Jitter seconds. Reliable packets keep
// their order per direction; with the chance ReliableLoss one is lost and resent, arriving
// ResendDelay later and holding up those behind it, as on a real link. Unreliable ones are
// sequenced (a late one is dropped) and lost with the chance Loss. Connects and closes travel
// like reliable packets: what a client sent before it closed reaches the server before its
// close. The client transports may outlive the network; they then stay silent.
class LoopbackNetwork : public ServerTransport {
public:
    struct Options {
        uint64_t Seed = 1;
        float Delay = 0.0f;         // seconds, one way
        float Jitter = 0.0f;        // up to this many seconds more, drawn per packet
        float Loss = 0.0f;          // chance that an unreliable packet is lost, 0 .. 1
        float ReliableLoss = 0.0f;  // chance that a reliable packet is lost and resent, 0 .. 1
        float ResendDelay = 0.2f;   // seconds a resent packet comes later
        std::string UnknownHost = "unknown.invalid";  // connects to it fail with a lookup error
    };

    explicit LoopbackNetwork(Options options);
    LoopbackNetwork() : LoopbackNetwork(Options{}) {}
    ~LoopbackNetwork() override;
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    // The server side's owner (a RoomServiceHost); without one, connects fail.
    void SetHandler(ServerHandler* handler);
    // A new client transport on this network (one per client app).
    std::unique_ptr<ClientTransport> CreateClient();
    // Advances the network's clock and delivers everything that is due, in order.
    void Tick(float dt);

    // Simulates a lost connection: the server and the client both see a Timeout at once.
    void DropClient(const ClientTransport& client);
    // Simulates a server that dies: every client gets ServerShutdown, the handler a disconnect
    // of each peer, and connects fail with ConnectFailed until StartServer.
    void StopServer();
    // Accepts connects again after StopServer.
    void StartServer();

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    void Disconnect(PeerId peer, DisconnectCause cause) override;

    struct Hub;

private:
    std::shared_ptr<Hub> _hub;
};
