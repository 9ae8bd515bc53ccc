#include "platform/net/service/LoopbackNetwork.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

enum class Direction : uint8_t { ToServer, ToClient };
enum class PacketKind : uint8_t { Connect, Connected, Data, Close };

// Something in flight on one client's link. `connection` is the client's connection count when
// it was sent: packets of an earlier connection are discarded on arrival.
struct Packet {
    double At = 0.0;
    uint64_t Order = 0;
    uint32_t Client = 0;
    uint32_t Connection = 0;
    Direction Way = Direction::ToServer;
    PacketKind Kind = PacketKind::Data;
    Channel Lane = Channel::Reliable;
    uint64_t Sequence = 0;  // unreliable packets: per link and direction
    DisconnectCause Cause = DisconnectCause::None;
    PeerId Peer = 0;  // to the server: the peer that sends (data) or closes
    std::vector<uint8_t> Bytes;
};

struct Later {
    bool operator()(const Packet& a, const Packet& b) const {
        return a.At != b.At ? a.At > b.At : a.Order > b.Order;
    }
};

Packet NewPacket(uint32_t client, Direction way, PacketKind kind,
                 DisconnectCause cause = DisconnectCause::None) {
    Packet packet;
    packet.Client = client;
    packet.Way = way;
    packet.Kind = kind;
    packet.Cause = cause;
    return packet;
}

Packet DataPacket(uint32_t client, Direction way, Channel channel, std::span<const uint8_t> bytes) {
    Packet packet = NewPacket(client, way, PacketKind::Data);
    packet.Lane = channel;
    packet.Bytes.assign(bytes.begin(), bytes.end());
    return packet;
}

// What a client's Poll hands out.
struct ClientEvent {
    PacketKind Kind = PacketKind::Data;
    Channel Lane = Channel::Reliable;
    DisconnectCause Cause = DisconnectCause::None;
    std::vector<uint8_t> Bytes;
};

// One client transport's link state, kept by the hub.
struct Link {
    uint32_t Connection = 0;
    PeerId Peer = 0;         // 0 until the server accepted the current connection
    bool Connected = false;  // as the client has seen it through Poll
    bool Open = false;       // connecting or connected, as the client asked
    double LastReliable[2] = {0.0, 0.0};
    uint64_t SentUnreliable[2] = {0, 0};
    uint64_t ArrivedUnreliable[2] = {0, 0};
    std::vector<ClientEvent> Inbox;
};

}  // namespace

struct LoopbackNetwork::Hub {
    explicit Hub(Options options) : Settings(std::move(options)), Rng(Settings.Seed) {}

    void Schedule(Packet packet) {
        Link& link = Links[packet.Client];
        packet.Connection = link.Connection;
        packet.At = Now + Settings.Delay + Settings.Jitter * Rng.NextValue();
        const size_t way = static_cast<size_t>(packet.Way);
        if (packet.Lane == Channel::Reliable) {
            if (Settings.ReliableLoss > 0.0f && Rng.NextValue() < Settings.ReliableLoss) {
                packet.At += Settings.ResendDelay;  // lost on the way and sent again
            }
            packet.At = std::max(packet.At, link.LastReliable[way]);
            link.LastReliable[way] = packet.At;
        } else {
            if (Rng.NextValue() < Settings.Loss) {
                return;
            }
            packet.Sequence = ++link.SentUnreliable[way];
        }
        packet.Order = NextOrder++;
        InFlight.push_back(std::move(packet));
        std::push_heap(InFlight.begin(), InFlight.end(), Later{});
    }

    // Ends the server side of the client's connection, if it has one.
    void ForgetPeer(Link& link, DisconnectCause cause, bool tellHandler) {
        if (link.Peer == 0) {
            return;
        }
        const PeerId peer = link.Peer;
        Peers.erase(peer);
        link.Peer = 0;
        if (tellHandler && Handler != nullptr) {
            Handler->OnDisconnected(peer, cause);
        }
    }

    // A fault that both sides see at once: the link's in-flight packets are lost.
    void Fail(uint32_t client, DisconnectCause cause) {
        Link& link = Links[client];
        if (!link.Open) {
            return;
        }
        ForgetPeer(link, cause, true);
        ++link.Connection;
        link.Open = false;
        link.Inbox.push_back(ClientEvent{PacketKind::Close, Channel::Reliable, cause, {}});
    }

    void Deliver(Packet& packet) {
        if (packet.Kind == PacketKind::Close && packet.Way == Direction::ToServer) {
            // The client closed; it may be gone already, its peer is in the packet.
            if (Peers.erase(packet.Peer) > 0 && Handler != nullptr) {
                Handler->OnDisconnected(packet.Peer, DisconnectCause::ClientRequest);
            }
            return;
        }
        auto found = Links.find(packet.Client);
        // What a client sent before it closed still reaches the server, ahead of the close that
        // follows it; everything else of an ended connection is gone.
        const bool toServerData =
            packet.Way == Direction::ToServer && packet.Kind == PacketKind::Data;
        if (found == Links.end() ||
            (packet.Connection != found->second.Connection && !toServerData)) {
            return;
        }
        Link& link = found->second;
        const size_t way = static_cast<size_t>(packet.Way);
        if (packet.Lane == Channel::Unreliable) {
            if (packet.Sequence <= link.ArrivedUnreliable[way]) {
                return;
            }
            link.ArrivedUnreliable[way] = packet.Sequence;
        }
        if (packet.Way == Direction::ToClient) {
            if (packet.Kind == PacketKind::Close) {
                link.Open = false;
            }
            link.Inbox.push_back(
                ClientEvent{packet.Kind, packet.Lane, packet.Cause, std::move(packet.Bytes)});
            return;
        }
        if (packet.Kind == PacketKind::Connect) {
            if (Stopped || Handler == nullptr) {
                Schedule(NewPacket(packet.Client, Direction::ToClient, PacketKind::Close,
                                   DisconnectCause::ConnectFailed));
                return;
            }
            link.Peer = NextPeer++;
            Peers[link.Peer] = packet.Client;
            Schedule(NewPacket(packet.Client, Direction::ToClient, PacketKind::Connected));
            Handler->OnConnected(link.Peer, "loopback:" + std::to_string(packet.Client));
            return;
        }
        // The server still holds the sender's connection unless a close or a fault ended it.
        if (packet.Peer != 0 && Peers.contains(packet.Peer) && Handler != nullptr) {
            Handler->OnReceived(packet.Peer, packet.Lane, packet.Bytes);
        }
    }

    Options Settings;
    Random Rng;
    ServerHandler* Handler = nullptr;
    bool Stopped = false;
    double Now = 0.0;
    uint64_t NextOrder = 0;
    uint32_t NextClient = 1;
    PeerId NextPeer = 1;
    std::map<uint32_t, Link> Links;
    std::map<PeerId, uint32_t> Peers;  // the server's live peers and their clients
    // A heap by arrival (Later): the front arrives first. Kept as a plain vector so that a
    // delivered packet's bytes move out instead of being copied.
    std::vector<Packet> InFlight;
};

namespace {

// The client side of one link of the hub.
class LoopbackClient : public ClientTransport {
public:
    LoopbackClient(std::shared_ptr<LoopbackNetwork::Hub> hub, uint32_t id)
        : _hub(std::move(hub)), _id(id) {
        _hub->Links[_id];
    }

    ~LoopbackClient() override {
        Disconnect();
        _hub->Links.erase(_id);
    }

    void Connect(const std::string& host, uint16_t /*port*/) override {
        Link& link = _hub->Links[_id];
        if (link.Open) {
            Log::Error("Loopback: Connect while connecting or connected; Disconnect first");
            return;
        }
        ++link.Connection;
        link.Open = true;
        link.Inbox.clear();  // the close of the last connection is not news to the new one
        if (host == _hub->Settings.UnknownHost) {
            _hub->Schedule(NewPacket(_id, Direction::ToClient, PacketKind::Close,
                                     DisconnectCause::HostNameLookupFailed));
            return;
        }
        _hub->Schedule(NewPacket(_id, Direction::ToServer, PacketKind::Connect));
    }

    void Send(Channel channel, std::span<const uint8_t> bytes) override {
        if (!IsConnected() || !IsSendablePacket(bytes, "Loopback client")) {
            return;
        }
        Packet packet = DataPacket(_id, Direction::ToServer, channel, bytes);
        packet.Peer = _hub->Links[_id].Peer;
        _hub->Schedule(std::move(packet));
    }

    void Disconnect() override {
        Link& link = _hub->Links[_id];
        if (!link.Open) {
            return;
        }
        const PeerId peer = link.Peer;
        link.Peer = 0;
        ++link.Connection;
        link.Open = false;
        link.Inbox.clear();
        if (peer != 0) {
            Packet close = NewPacket(_id, Direction::ToServer, PacketKind::Close);
            close.Peer = peer;
            _hub->Schedule(std::move(close));
        }
        link.Inbox.push_back(
            ClientEvent{PacketKind::Close, Channel::Reliable, DisconnectCause::ClientRequest, {}});
    }

    void Poll(const Events& events) override {
        // The inbox and a spare list trade places, so that polling every frame allocates
        // nothing; a poll from inside a callback finds no spare and starts a list of its own.
        std::vector<ClientEvent> arrived = std::move(_spare);
        arrived.clear();
        arrived.swap(_hub->Links[_id].Inbox);
        const uint32_t connection = _hub->Links[_id].Connection;
        for (ClientEvent& event : arrived) {
            Link& link = _hub->Links[_id];
            if (link.Connection != connection) {
                return;  // a callback disconnected or reconnected: the rest is stale
            }
            switch (event.Kind) {
                case PacketKind::Connected:
                    link.Connected = true;
                    if (events.Connected) {
                        events.Connected();
                    }
                    break;
                case PacketKind::Data:
                    if (events.Received) {
                        events.Received(event.Lane, event.Bytes);
                    }
                    break;
                case PacketKind::Close:
                    link.Connected = false;
                    if (events.Disconnected) {
                        events.Disconnected(event.Cause);
                    }
                    break;
                case PacketKind::Connect:
                    break;
            }
        }
        arrived.clear();
        _spare = std::move(arrived);
    }

    bool IsConnected() const override {
        auto link = _hub->Links.find(_id);
        return link != _hub->Links.end() && link->second.Open && link->second.Connected;
    }

    uint32_t Id() const { return _id; }

private:
    std::shared_ptr<LoopbackNetwork::Hub> _hub;
    uint32_t _id;
    std::vector<ClientEvent> _spare;
};

}  // namespace

LoopbackNetwork::LoopbackNetwork(Options options)
    : _hub(std::make_shared<Hub>(std::move(options))) {}

LoopbackNetwork::~LoopbackNetwork() {
    _hub->Handler = nullptr;
    _hub->Stopped = true;
    _hub->Peers.clear();
}

void LoopbackNetwork::SetHandler(ServerHandler* handler) {
    _hub->Handler = handler;
}

std::unique_ptr<ClientTransport> LoopbackNetwork::CreateClient() {
    return std::make_unique<LoopbackClient>(_hub, _hub->NextClient++);
}

void LoopbackNetwork::Tick(float dt) {
    _hub->Now += dt;
    std::vector<Packet>& inFlight = _hub->InFlight;
    while (!inFlight.empty() && inFlight.front().At <= _hub->Now) {
        std::pop_heap(inFlight.begin(), inFlight.end(), Later{});
        Packet packet = std::move(inFlight.back());
        inFlight.pop_back();
        _hub->Deliver(packet);
    }
}

void LoopbackNetwork::DropClient(const ClientTransport& client) {
    auto* loopback = dynamic_cast<const LoopbackClient*>(&client);
    if (loopback == nullptr || !_hub->Links.contains(loopback->Id())) {
        Log::Error("Loopback: DropClient needs a client made by this network's CreateClient");
        return;
    }
    _hub->Fail(loopback->Id(), DisconnectCause::Timeout);
}

void LoopbackNetwork::StopServer() {
    _hub->Stopped = true;
    std::vector<uint32_t> clients;
    for (const auto& [peer, client] : _hub->Peers) {
        clients.push_back(client);
    }
    for (uint32_t client : clients) {
        _hub->Fail(client, DisconnectCause::ServerShutdown);
    }
}

void LoopbackNetwork::StartServer() {
    _hub->Stopped = false;
}

void LoopbackNetwork::Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) {
    auto client = _hub->Peers.find(peer);
    if (client == _hub->Peers.end()) {
        return;  // closed already; a server may answer a peer that is just gone
    }
    if (!IsSendablePacket(bytes, "Loopback server")) {
        return;
    }
    _hub->Schedule(DataPacket(client->second, Direction::ToClient, channel, bytes));
}

void LoopbackNetwork::Disconnect(PeerId peer, DisconnectCause cause) {
    auto client = _hub->Peers.find(peer);
    if (client == _hub->Peers.end()) {
        return;
    }
    const uint32_t id = client->second;
    _hub->ForgetPeer(_hub->Links[id], cause, false);
    _hub->Schedule(NewPacket(id, Direction::ToClient, PacketKind::Close, cause));
}
