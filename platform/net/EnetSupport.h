#pragma once

#include <cstdint>
#include <string>

#include "platform/net/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetAddress ENetAddress;

// Settings shared by both ENet transports, so that client and server agree on channels, limits
// and how quickly a silent peer counts as lost.
class EnetSupport {
public:
    // Channel 0 reliable ordered, channel 1 unreliable sequenced.
    static constexpr size_t ChannelCount = 2;
    // Socket buffers asked for; the kernel caps them at net.core.rmem_max / wmem_max.
    static constexpr int SocketBufferBytes = 4 * 1024 * 1024;
    // A peer is lost when nothing is acknowledged within these bounds (ENet timeout triple).
    static constexpr uint32_t TimeoutLimit = 32;
    static constexpr uint32_t TimeoutMinimumMs = 2000;
    static constexpr uint32_t TimeoutMaximumMs = 5000;

    // Initialises the ENet library once per process; safe to call from every constructor.
    static void Initialize();
    // Applies the socket buffer sizes and the packet and waiting-data limits to a new host.
    static void ConfigureHost(ENetHost* host);
    // Applies the timeouts and turns off throttling of unreliable packets on a peer; only once
    // it is connected (the throttle settings travel to the other side as a command).
    static void ConfigurePeer(ENetPeer* peer);
    // "a.b.c.d:port".
    static std::string ToString(const ENetAddress& address);
    // The ENet packet flags for a channel.
    static uint32_t PacketFlags(Channel channel);
    // The cause carried by a disconnect's data; unknown values read as Timeout.
    static DisconnectCause CauseFromData(uint32_t data);
};
