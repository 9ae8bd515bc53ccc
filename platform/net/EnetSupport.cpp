#include "platform/net/EnetSupport.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/net/Protocol.h"

void EnetSupport::Initialize() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) {
            Log::Error("ENet could not be initialised; network play is unavailable");
            return;
        }
        std::atexit(enet_deinitialize);
    });
}

void EnetSupport::ConfigureHost(ENetHost* host) {
    // Default buffers drop datagrams silently under load; ask for more (the kernel may cap it).
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, SocketBufferBytes);
    // ENet allocates the declared size of a packet on its first fragment: keep it to what a
    // message may be, and bound what one peer may leave waiting for dispatch.
    host->maximumPacketSize = protocol::MaxMessageBytes;
    host->maximumWaitingData = 8 * protocol::MaxMessageBytes;
}

void EnetSupport::ConfigurePeer(ENetPeer* peer) {
    enet_peer_timeout(peer, TimeoutLimit, TimeoutMinimumMs, TimeoutMaximumMs);
    // No deceleration: ENet would otherwise drop unreliable packets when round trips vary,
    // which on a busy host is loss that nothing else caused.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

std::string EnetSupport::ToString(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) {
        return "?:" + std::to_string(address.port);
    }
    return std::string(ip) + ":" + std::to_string(address.port);
}

uint32_t EnetSupport::PacketFlags(Channel channel) {
    return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

DisconnectCause EnetSupport::CauseFromData(uint32_t data) {
    if (data >= static_cast<uint32_t>(DisconnectCause::ClientRequest) &&
        data <= static_cast<uint32_t>(DisconnectCause::RateLimited)) {
        return static_cast<DisconnectCause>(data);
    }
    return DisconnectCause::Timeout;
}
