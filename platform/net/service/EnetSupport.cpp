#include "platform/net/service/EnetSupport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/net/wire/Protocol.h"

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

void EnetSupport::ConfigurePeer(ENetPeer* peer, uint32_t timeoutMaximumMs) {
    enet_peer_timeout(peer, TimeoutLimit, TimeoutMinimumMs,
                      std::max(timeoutMaximumMs, TimeoutMinimumMs));
    // No deceleration: ENet would otherwise drop unreliable packets when round trips vary,
    // which on a busy host is loss that nothing else caused.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    enet_peer_ping_interval(peer, PingIntervalMs);
}

int EnetSupport::ServicePass(ENetHost* host, uint32_t timeoutMs, int budget,
                             const std::function<void(ENetEvent&)>& dispatch) {
    // Events left over from a pass that hit its budget are taken at once; a signal that
    // interrupts the wait makes it one pass, then return.
    uint32_t condition = ENET_SOCKET_WAIT_RECEIVE;
    if (enet_list_empty(&host->dispatchQueue)) {
        enet_socket_wait(host->socket, &condition, timeoutMs);
    }
    // Each service call sends what is queued, reads what arrived and yields one event; the
    // queue behind it is drained without another call. A call that yields nothing has read an
    // empty socket and flushed everything.
    int dispatched = 0;
    ENetEvent event;
    int result = enet_host_service(host, &event, 0);
    while (result > 0 && dispatched < budget) {
        dispatch(event);
        ++dispatched;
        result = enet_host_check_events(host, &event);
        if (result == 0) {
            result = enet_host_service(host, &event, 0);
        }
    }
    if (result != 0) {
        enet_host_flush(host);  // over budget or failed: still send what was queued
    }
    return result < 0 ? -1 : dispatched;
}

bool EnetSupport::SendToPeers(std::span<ENetPeer* const> peers, Channel channel,
                              std::span<const uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), PacketFlags(channel));
    if (packet == nullptr) {
        return false;
    }
    for (ENetPeer* peer : peers) {
        enet_peer_send(peer, static_cast<uint8_t>(channel), packet);
    }
    // Every queued copy holds a reference; a packet nobody took is released here.
    if (packet->referenceCount == 0) {
        enet_packet_destroy(packet);
    }
    return true;
}

uint64_t EnetSupport::SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool EnetSupport::SystemResolve(const std::string& host, uint32_t& address) {
    ENetAddress resolved{};
    if (enet_address_set_host(&resolved, host.c_str()) != 0) {
        return false;
    }
    address = resolved.host;
    return true;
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

uint32_t EnetSupport::LargestFragmentedPacket(std::span<const uint8_t> commands) {
    uint32_t largest = 0;
    size_t at = 0;
    while (at < commands.size()) {
        const uint8_t number = commands[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size =
            number < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(number) : 0;
        if (size == 0 || size > commands.size() - at) {
            break;
        }
        ENetProtocol command;
        std::memcpy(&command, commands.data() + at, size);
        at += size;
        switch (number) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                at += ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                at += ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                at += ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                largest = std::max(largest, ENET_NET_TO_HOST_32(command.sendFragment.totalLength));
                at += ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
                break;
            default:
                break;
        }
    }
    return largest;
}
