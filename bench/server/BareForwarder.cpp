// bare_forwarder: the least a relay over ENet can do, as the benchmark's baseline. A peer's
// first packet names its group; every later packet is relayed, on its channel, to the other
// members of the group. Same host tuning, service pass and shared packets as fourfold-server, no
// room logic.

#include <enet/enet.h>

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/service/EnetSupport.h"

namespace {

// main opens an ENet host from the command-line options and runs service passes until a signal
// sets this flag. Every event of a pass goes through the dispatch lambda to Forwarder::Handle,
// which keeps one Member per peer slot and one peer list per group name. A received packet either
// puts its sender in a group or goes on to Relay.
volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

struct Member {
    bool Joined = false;
    std::string Group;
};

class Forwarder {
public:
    // One Member per slot of the host, so an event's slot index always fits; the host must exist
    // first and outlive every Handle call.
    explicit Forwarder(ENetHost* host) : _host(host), _members(host->peerCount) {}

    void Handle(ENetEvent& event) {
        // ENet keeps its peers in one array, so the pointer difference is the slot number: the
        // third peer gives 2.
        size_t index = static_cast<size_t>(event.peer - _host->peers);
        Member& member = _members[index];
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                EnetSupport::ConfigurePeer(event.peer);
                // Slots are reused, so a new connection must not inherit the group of the slot's
                // previous peer.
                member = Member{};
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The whole payload is the group name, whatever its channel, and this packet is
                // not relayed.
                if (!member.Joined) {
                    member.Joined = true;
                    member.Group.assign(event.packet->data,
                                        event.packet->data + event.packet->dataLength);
                    _groups[member.Group].push_back(event.peer);
                } else {
                    Relay(member.Group, event);
                }
                // The receiver owns a received packet; it is freed only here because both branches
                // above read its data.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // The peer leaves the list before the reset below wipes the group name needed to
                // find it.
                if (member.Joined) {
                    std::vector<ENetPeer*>& peers = _groups[member.Group];
                    std::erase(peers, event.peer);
                }
                member = Member{};
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

private:
    void Relay(const std::string& group, const ENetEvent& event) {
        // A member reused between calls, so its capacity is kept. In a group of four it ends up
        // with three peers.
        _targets.clear();
        for (ENetPeer* peer : _groups[group]) {
            if (peer != event.peer) {
                _targets.push_back(peer);
            }
        }
        Channel channel = event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
        EnetSupport::SendToPeers(_targets, channel, {event.packet->data, event.packet->dataLength});
    }

    ENetHost* _host;
    std::vector<Member> _members;
    std::unordered_map<std::string, std::vector<ENetPeer*>> _groups;
    std::vector<ENetPeer*> _targets;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bare_forwarder: relays each packet to the other peers of its group"};
    std::string bind = "127.0.0.1";
    uint16_t port = 0;
    size_t maxPeers = 4095;
    cli.add_option("--port", port, "UDP port (0: any free port)");
    cli.add_option("--bind", bind, "IPv4 address to listen on");
    cli.add_option("--max-peers", maxPeers, "Peer slots")->check(CLI::Range(1, 4095));
    CLI11_PARSE(cli, argc, argv);

    struct sigaction action = {};
    action.sa_handler = &RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    EnetSupport::Initialize();
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host_ip(&address, bind.c_str()) != 0) {
        std::fprintf(stderr, "bad --bind address %s\n", bind.c_str());
        return 1;
    }
    ENetHost* host = enet_host_create(&address, maxPeers, EnetSupport::ChannelCount, 0, 0);
    if (host == nullptr) {
        std::fprintf(stderr, "cannot listen on %s:%u\n", bind.c_str(), port);
        return 1;
    }
    EnetSupport::ConfigureHost(host);
    // Prints the host's port, not the option's, since port 0 lets the system choose one.
    std::printf("listening on %s:%u\n", bind.c_str(), host->address.port);
    std::fflush(stdout);

    Forwarder forwarder(host);
    const std::function<void(ENetEvent&)> dispatch = [&](ENetEvent& event) {
        forwarder.Handle(event);
    };
    // The flag is read between passes, so a stop takes effect once the current pass returns.
    while (g_stopRequested == 0) {
        EnetSupport::ServicePass(host, 100, 8192, dispatch);
    }
    enet_host_destroy(host);
    return 0;
}
