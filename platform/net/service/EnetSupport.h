#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/net/wire/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetAddress ENetAddress;
typedef struct _ENetEvent ENetEvent;

// Settings shared by both ENet transports, so that client and server agree on channels, limits
// and how quickly a silent peer counts as lost.
class EnetSupport {
public:
    // Milliseconds on a clock that never goes back. The transports read their own deadlines
    // and rates through one, so that a test can drive them.
    using Clock = std::function<uint64_t()>;
    // Resolves a host name to an IPv4 address (network byte order); false when it has none.
    using Resolver = std::function<bool(const std::string& host, uint32_t& address)>;

    // Channel 0 reliable ordered, channel 1 unreliable sequenced.
    static constexpr size_t ChannelCount = 2;
    // Socket buffers asked for; the kernel caps them at net.core.rmem_max / wmem_max.
    static constexpr int SocketBufferBytes = 4 * 1024 * 1024;
    // A peer is lost when nothing is acknowledged within these bounds (ENet timeout triple).
    static constexpr uint32_t TimeoutLimit = 32;
    static constexpr uint32_t TimeoutMinimumMs = 2000;
    static constexpr uint32_t TimeoutMaximumMs = 5000;
    // A silent peer is pinged this often; half the minimum timeout keeps a lost peer's detection
    // within bounds while an idle server wakes half as often as at ENet's default.
    static constexpr uint32_t PingIntervalMs = 1000;

    // Initialises the ENet library once per process; safe to call from every constructor.
    static void Initialize();
    // Applies the socket buffer sizes and the packet and waiting-data limits to a new host.
    static void ConfigureHost(ENetHost* host);
    // Applies the timeouts (lost after `timeoutMaximumMs` of silence, at least
    // TimeoutMinimumMs) and turns off throttling of unreliable packets on a peer; only once it
    // is connected (the throttle settings travel to the other side as a command).
    static void ConfigurePeer(ENetPeer* peer, uint32_t timeoutMaximumMs = TimeoutMaximumMs);
    // One service pass of a host that serves many peers: waits up to `timeoutMs` for a datagram
    // (on the socket, so the pass starts as soon as one arrives), hands every pending event to
    // `dispatch` (at most `budget`) and flushes what it queued. What arrives while a pass runs
    // is read by the same pass, so under load one pass serves many datagrams.
    // Returns the events dispatched, or -1 when the socket failed.
    static int ServicePass(ENetHost* host, uint32_t timeoutMs, int budget,
                           const std::function<void(ENetEvent&)>& dispatch);
    // Queues one packet holding `bytes` for each of `peers` on `channel`; ENet shares it among
    // them. Peers that no longer take data are skipped. False when out of memory.
    static bool SendToPeers(std::span<ENetPeer* const> peers, Channel channel,
                            std::span<const uint8_t> bytes);
    // The process's steady clock, the default Clock.
    static uint64_t SteadyMs();
    // The system's resolver (a blocking lookup), the default Resolver.
    static bool SystemResolve(const std::string& host, uint32_t& address);
    // "a.b.c.d:port".
    static std::string ToString(const ENetAddress& address);
    // The ENet packet flags for a channel.
    static uint32_t PacketFlags(Channel channel);
    // The cause carried by a disconnect's data; unknown values read as Timeout.
    static DisconnectCause CauseFromData(uint32_t data);
    // The largest total length that a fragment among `commands` (a datagram after its header)
    // announces for its packet; 0 when none does. Stops at the first malformed command, as ENet
    // does when it reads the datagram.
    static uint32_t LargestFragmentedPacket(std::span<const uint8_t> commands);
};
