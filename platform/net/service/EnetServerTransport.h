#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/service/ConnectRateLimiter.h"
#include "platform/net/service/EnetSupport.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

struct EnetServerOptions {
    std::string BindAddress = "0.0.0.0";
    uint16_t Port = protocol::DefaultPort;  // 0: any free port (see EnetServerTransport::Port)
    size_t MaxPeers = 256;                  // peer slots allocated up front; at most 4095
    // Connect attempts per source address; 0: no limit. The repeats a client sends of one
    // connect until it is answered count as that one attempt.
    uint32_t ConnectsPerSecond = 5;
    uint32_t ConnectBurst = 20;  // attempts an address may make at once
    // Silence after which a connection counts as lost (at least EnetSupport::TimeoutMinimumMs).
    uint32_t PeerTimeoutMs = EnetSupport::TimeoutMaximumMs;
    // Slots that connects not completed yet may hold at once (0: half of MaxPeers, at least
    // one); a connect over it is dropped unanswered, so completed connections keep the rest.
    size_t MaxHalfOpenPeers = 0;
    // What the connect rate counts time by; empty: EnetSupport::SteadyMs.
    EnetSupport::Clock Clock;
};

// The server side of the ENet transport. Channel 0 is reliable and ordered, channel 1
// unreliable and sequenced. Everything runs on the thread that calls Service: events reach the
// handler from inside Service, and what the handler sends is flushed before Service returns.
// A connect that asks for fewer than both channels is refused (BadData) before the handler
// hears of it; a peer that announces a packet over protocol::MaxMessageBytes, which ENet would
// refuse without acknowledging, is closed at once (BadData) and reported as disconnected.
// A connect that the server answered but that never completes (half-open) gets the short
// timeouts of a connection at once, so it frees its slot within the silent-peer bound, and
// half-open slots are capped (MaxHalfOpenPeers) below the peer limit.
class EnetServerTransport final : public ServerTransport {
public:
    explicit EnetServerTransport(EnetServerOptions options);
    ~EnetServerTransport() override;
    EnetServerTransport(const EnetServerTransport&) = delete;
    EnetServerTransport& operator=(const EnetServerTransport&) = delete;

    // Where events go; must be set before Service. The handler outlives the transport's use.
    void SetHandler(ServerHandler* handler) { _handler = handler; }
    // Binds and allocates the peer slots. False (logged) when the address cannot be used.
    bool Start();
    // The bound port, once started.
    uint16_t Port() const;
    // Waits up to `timeoutMs` for traffic, dispatches every pending event to the handler and
    // flushes what it sent. What is sent outside Service goes out with the next call. Returns
    // the number of events dispatched.
    int Service(uint32_t timeoutMs);
    // Sends now what was sent outside Service (the next call may be a whole wait away).
    void Flush();
    // Starts draining: tells every peer ServerShutdown; from now on a new connect is refused
    // with ServerShutdown before the handler hears of it. Service goes on reporting the peers'
    // acknowledgements as disconnects.
    void BeginShutdown();
    // Whether BeginShutdown has been called.
    bool ShuttingDown() const { return _shuttingDown; }
    // Drains (BeginShutdown), waits up to `timeoutMs` for the peers to acknowledge (each
    // reported to the handler as it goes), drops the rest, and releases the socket.
    void Shutdown(uint32_t timeoutMs);
    // Peers connected now.
    size_t ConnectedPeers() const { return _connected; }
    // Connect attempts dropped by the per-address rate limit since Start.
    uint64_t RateLimitedConnects() const { return _rateLimitedConnects; }
    // Connect attempts dropped unanswered because the half-open slots were all taken.
    uint64_t HalfOpenFullConnects() const { return _halfOpenFullConnects; }
    // Connects refused with `cause` before the handler heard of them (BadData: too few
    // channels; ServerShutdown: while draining).
    uint64_t RefusedConnects(DisconnectCause cause) const;
    // Changes the per-address connect rate and burst from the next attempt on.
    void SetConnectRate(uint32_t perSecond, uint32_t burst);
    // Slots held by connects that have not completed, as of the last Service.
    size_t HalfOpenPeers() const { return _halfOpen; }

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override;
    // One packet, shared by every recipient.
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    std::span<const uint8_t> bytes) override;
    void Disconnect(PeerId peer, DisconnectCause cause) override;

private:
    // Per peer slot: the id handed out while connected and the cause of a close in progress.
    // Connected: the handler knows the peer as connected (it may still be closing in ENet).
    struct Slot {
        uint32_t Serial = 0;
        bool Connected = false;
        DisconnectCause Closing = DisconnectCause::None;
    };

    static int InterceptThunk(ENetHost* host, ENetEvent* event);
    bool InterceptDatagram();
    // Whether the connect datagram (`commands`: after the header) repeats one that a live peer
    // slot took from the same address and port.
    bool RepeatsTakenConnect(std::span<const uint8_t> commands) const;
    // Notes the peer in slot `index` when its datagram (`commands`: after the header, of that
    // session) announces a packet over the message limit.
    void NoteOversize(uint16_t index, uint16_t session, std::span<const uint8_t> commands);
    // Closes every noted peer with BadData at once and tells the handler.
    void DropOversized();
    PeerId IdOf(size_t index) const;
    ENetPeer* Find(PeerId peer);
    void Dispatch(ENetEvent& event);
    // Counts the half-open slots and gives each the short timeouts of a connection.
    void WatchHalfOpen();

    EnetServerOptions _options;
    ServerHandler* _handler = nullptr;
    ENetHost* _host = nullptr;
    std::vector<Slot> _slots;
    size_t _connected = 0;
    bool _shuttingDown = false;
    uint64_t _rateLimitedConnects = 0;
    uint64_t _halfOpenFullConnects = 0;
    uint64_t _refusedMalformed = 0;  // connects with too few channels
    uint64_t _refusedDraining = 0;   // connects while draining
    size_t _halfOpen = 0;            // counted by WatchHalfOpen, plus connects let in since
    ConnectRateLimiter _limiter;
    std::vector<ENetPeer*> _targets;  // scratch of SendToMany
    std::vector<PeerId> _oversized;   // noted by NoteOversize, closed by DropOversized
};
