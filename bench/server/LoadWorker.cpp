/*
 * Simulates rooms of four clients, all on one ENet host and one thread, and measures how long
 * their messages take to reach each other. Run opens rooms, passes network events to Handle and
 * lets SendDue send what is due; OnMessage takes each client through the handshake and scores
 * arriving traffic. Messages carry their send time, so a receiver computes latency without any
 * table of outstanding sends. Rooms and clients belong to the worker thread until the destructor
 * has joined it, while the statistics are shared with the caller under _statsMutex.
 */
#include "bench/server/LoadWorker.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdio>

#include "platform/net/service/EnetSupport.h"
#include "platform/net/wire/Protocol.h"

namespace {

constexpr uint64_t BodyIntervalMicros = 50000;  // 20 Hz
constexpr uint64_t RpcIntervalMicros = 500000;  // 2 per second
constexpr size_t Seats = 4;
constexpr size_t RoomsAddedPerLoop = 4;  // paces the connects

// One epoch for the whole process, so the window a caller derives from NowMicros means the same
// instant in every worker.
const auto g_epoch = std::chrono::steady_clock::now();

}  // namespace

struct LoadWorker::Room {
    uint32_t Index = 0;
    bool Created = false;
    size_t Entered = 0;
    std::array<Client*, Seats> Seated{};
};

// With the room service a client goes from Connecting through Greeting to Joining and In, stopping
// at Waiting if its Welcome comes before seat 0 has made the room. With the bare forwarder it goes
// straight from Connecting to In.
struct LoadWorker::Client {
    enum class Phase : uint8_t { Connecting, Greeting, Waiting, Joining, In };
    Room* Home = nullptr;
    size_t Seat = 0;
    ENetPeer* Peer = nullptr;
    Phase State = Phase::Connecting;
    int32_t Actor = 0;
    uint64_t NextBody = 0;
    uint64_t NextRpc = 0;
    // Only varies the position sent; the Sequence field on the wire holds the send time instead.
    uint32_t Sequence = 0;
};

uint64_t LoadWorker::NowMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - g_epoch)
                                     .count());
}

// The thread starts last, once the host is configured. Without a host it never starts, so no room
// becomes ready and Ramp runs into its deadline.
LoadWorker::LoadWorker(LoadTarget target, uint16_t port, size_t maxRooms, uint32_t firstRoom)
    : _target(target), _port(port), _firstRoom(firstRoom), _stats(std::make_unique<LoadStats>()) {
    EnetSupport::Initialize();
    _host = enet_host_create(nullptr, std::max<size_t>(maxRooms * Seats, 1),
                             EnetSupport::ChannelCount, 0, 0);
    if (_host == nullptr) {
        std::fprintf(stderr, "load worker: cannot create an ENet host\n");
        return;
    }
    EnetSupport::ConfigureHost(_host);
    _thread = std::thread([this] { Run(); });
}

LoadWorker::~LoadWorker() {
    _stop = true;
    if (_thread.joinable()) {
        // The thread must end before the host goes, and the clients go last because the peers'
        // data points to them.
        _thread.join();
    }
    if (_host != nullptr) {
        enet_host_destroy(_host);
    }
    for (auto& room : _rooms) {
        for (Client* client : room->Seated) {
            delete client;
        }
    }
}

// The window is half-open. Measure sets a start that is still ahead, so a worker that sees the new
// start with the old end finds an empty range.
void LoadWorker::SetWindow(uint64_t startMicros, uint64_t endMicros) {
    _windowStart = startMicros;
    _windowEnd = endMicros;
}

LoadStats LoadWorker::TakeStats() {
    // Copy and reset happen under one lock, so no count is lost or taken twice between them.
    std::lock_guard lock(_statsMutex);
    LoadStats taken = *_stats;
    *_stats = LoadStats{};
    return taken;
}

void LoadWorker::AddRoom() {
    auto room = std::make_unique<Room>();
    room->Index = _firstRoom + static_cast<uint32_t>(_rooms.size());
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = _port;
    for (size_t seat = 0; seat < Seats; ++seat) {
        auto* client = new Client();
        client->Home = room.get();
        client->Seat = seat;
        client->Peer = enet_host_connect(_host, &address, EnetSupport::ChannelCount, 0);
        if (client->Peer == nullptr) {
            std::fprintf(stderr, "load worker: out of peer slots\n");
            delete client;
            // The seat stays null, so the room never reaches four entered clients and never counts
            // as ready.
            continue;
        }
        client->Peer->data = client;
        room->Seated[seat] = client;
    }
    // Clients keep raw pointers to their room; these survive growth of the vector because each
    // room has its own allocation.
    _rooms.push_back(std::move(room));
}

void LoadWorker::SendMessage(Client& client, uint8_t channel, const std::vector<uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(client.Peer, channel, packet) != 0) {
        // ENet takes over the packet only when the send succeeds.
        enet_packet_destroy(packet);
    }
}

void LoadWorker::Enter(Client& client) {
    client.State = Client::Phase::In;
    uint64_t now = NowMicros();
    // Spread the clients' send times evenly so the load has no artificial bursts.
    uint64_t spread = (client.Home->Index * Seats + client.Seat) * 7919;
    // Room 1, seat 3 gives 7 * 7919 = 55433: its first body goes out after 5433 us and its first
    // RPC after 55433 us.
    client.NextBody = now + spread % BodyIntervalMicros;
    client.NextRpc = now + spread % RpcIntervalMicros;
    if (++client.Home->Entered == Seats) {
        ++_readyRooms;
    }
}

void LoadWorker::OnMessage(Client& client, const uint8_t* data, size_t length) {
    std::string error;
    std::optional<protocol::Message> message = protocol::Decode({data, length}, nullptr, error);
    if (!message) {
        std::fprintf(stderr, "load worker: undecodable message: %s\n", error.c_str());
        return;
    }
    uint64_t now = NowMicros();
    std::optional<uint64_t> sentAt;
    bool body = false;
    if (auto* relay = std::get_if<protocol::BodySyncRelay>(&*message)) {
        // The wire holds only the low 32 bits of the send time. Unsigned subtraction gives the age
        // even across a wrap: with now at 2^32 + 100 and a sequence of 2^32 - 100, the age is 200
        // us. This holds for ages under about 71 minutes.
        sentAt = now - static_cast<uint32_t>(static_cast<uint32_t>(now) - relay->Body.Sequence);
        body = true;
    } else if (auto* direct = std::get_if<protocol::BodySync>(&*message)) {
        sentAt = now - static_cast<uint32_t>(static_cast<uint32_t>(now) - direct->Sequence);
        body = true;
    } else if (auto* event = std::get_if<protocol::RpcEvent>(&*message)) {
        if (!event->Args.empty()) {
            // RPCs carry the full 64-bit time, so nothing has to be restored.
            sentAt = event->Args[0].AsInteger();
        }
    } else if (auto* rpc = std::get_if<protocol::SendRpc>(&*message)) {
        if (!rpc->Args.empty()) {
            sentAt = rpc->Args[0].AsInteger();
        }
    } else if (std::holds_alternative<protocol::Welcome>(*message)) {
        if (client.Seat == 0) {
            protocol::CreateRoom create;
            create.Name = "r" + std::to_string(client.Home->Index);
            create.Options.MaxPlayers = Seats;
            SendMessage(client, 0, protocol::Encode(create));
            client.State = Client::Phase::Joining;
        } else if (client.Home->Created) {
            SendMessage(
                client, 0,
                protocol::Encode(protocol::JoinRoom{"r" + std::to_string(client.Home->Index)}));
            client.State = Client::Phase::Joining;
        } else {
            client.State = Client::Phase::Waiting;
        }
    } else if (auto* joined = std::get_if<protocol::JoinedRoom>(&*message)) {
        client.Actor = joined->LocalActor;
        Enter(client);
        if (client.Seat == 0) {
            client.Home->Created = true;
            // Clients greeted before the room existed join now; those greeted later see Created
            // and join on their Welcome.
            for (Client* other : client.Home->Seated) {
                if (other != nullptr && other->State == Client::Phase::Waiting) {
                    SendMessage(*other, 0, protocol::Encode(protocol::JoinRoom{joined->Name}));
                    other->State = Client::Phase::Joining;
                }
            }
        }
    } else if (auto* result = std::get_if<protocol::OperationResult>(&*message)) {
        std::fprintf(stderr, "load worker: operation %u failed: %d %s\n", result->Operation,
                     static_cast<int>(result->Code), result->Message.c_str());
    }
    // The send time decides, not the arrival, so that receipts match what SendDue counted. Late
    // arrivals still count, which is why Measure waits a little before taking the statistics.
    if (!sentAt || *sentAt < _windowStart || *sentAt >= _windowEnd) {
        return;
    }
    std::lock_guard lock(_statsMutex);
    _stats->Record(now - *sentAt);
    ++(body ? _stats->BodyReceived : _stats->RpcReceived);
}

void LoadWorker::Handle(ENetEvent& event) {
    auto* client = static_cast<Client*>(event.peer->data);
    if (client == nullptr) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
        return;
    }
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            EnetSupport::ConfigurePeer(event.peer);
            if (_target == LoadTarget::BareForwarder) {
                std::string group = "r" + std::to_string(client->Home->Index);
                SendMessage(*client, 0, std::vector<uint8_t>(group.begin(), group.end()));
                // No reply is awaited after the group name, so the client counts as entered at
                // once.
                Enter(*client);
            } else {
                SendMessage(
                    *client, 0,
                    protocol::Encode(protocol::Hello{protocol::Version, "load", "load", "bench"}));
                client->State = Client::Phase::Greeting;
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnMessage(*client, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            std::fprintf(stderr, "load worker: room %u seat %zu disconnected (%u)\n",
                         client->Home->Index, client->Seat, event.data);
            // Later events on this peer no longer reach the client. It is not reconnected, and its
            // state keeps SendDue from using it; the destructor frees it.
            event.peer->data = nullptr;
            client->State = Client::Phase::Connecting;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void LoadWorker::SendDue(Client& client, uint64_t now) {
    // Nothing is sent until all four are in, since the loss figures expect three receivers per
    // message.
    if (client.State != Client::Phase::In || client.Home->Entered < Seats) {
        return;
    }
    bool counted = now >= _windowStart && now < _windowEnd;
    if (now >= client.NextBody) {
        protocol::BodySync body;
        body.ViewId = client.Actor * 1000 + 1;
        body.Sequence = static_cast<uint32_t>(now);
        body.Position = Vector2(static_cast<float>(++client.Sequence), 1.0f);
        body.Velocity = Vector2(0.5f, -0.5f);
        SendMessage(client, 1, protocol::Encode(body));
        // Adding to the due time keeps the rate steady: due at 100000 and sent at 100400, the next
        // is due at 150000. Sent at 180000 instead, the next is due at once and the rest of the
        // backlog is dropped.
        client.NextBody = std::max(client.NextBody + BodyIntervalMicros, now);
        if (counted) {
            std::lock_guard lock(_statsMutex);
            ++_stats->BodySent;
        }
    }
    if (now >= client.NextRpc) {
        protocol::SendRpc rpc;
        rpc.ViewId = client.Actor * 1000 + 1;
        rpc.Method = "Ping";
        rpc.Args = {Value(static_cast<int64_t>(now))};
        rpc.Target = protocol::RpcTarget::Others;
        SendMessage(client, 0, protocol::Encode(rpc));
        client.NextRpc = std::max(client.NextRpc + RpcIntervalMicros, now);
        if (counted) {
            std::lock_guard lock(_statsMutex);
            ++_stats->RpcSent;
        }
    }
}

void LoadWorker::Run() {
    while (!_stop) {
        // Rooms are only ever added; a lower target closes none.
        for (size_t added = 0; added < RoomsAddedPerLoop && _rooms.size() < _targetRooms; ++added) {
            AddRoom();
        }
        ENetEvent event;
        // Waits at most 1 ms, so due sends are not held up when the network is quiet; the loop
        // below then drains the events already queued.
        int result = enet_host_service(_host, &event, 1);
        while (result > 0) {
            Handle(event);
            result = enet_host_check_events(_host, &event);
        }
        if (_sending) {
            // One timestamp serves the whole pass, so the latency includes the time spent reaching
            // the later clients.
            uint64_t now = NowMicros();
            for (auto& room : _rooms) {
                for (Client* client : room->Seated) {
                    if (client != nullptr) {
                        SendDue(*client, now);
                    }
                }
            }
        }
        // Sends the queued messages now instead of at the next pass's service call, which would
        // add to the measured latency.
        enet_host_flush(_host);
    }
}
