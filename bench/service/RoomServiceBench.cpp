// Memory of idle rooms and the cost of the room service's busiest paths, without a transport.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/engine/Log.h"
#include "platform/net/service/RoomService.h"

namespace {

// Bytes held by live allocations of this process (every allocation is counted).
std::atomic<int64_t> liveBytes{0};

}  // namespace

// Counts usable block sizes (what the heap really holds). The replacement pairs malloc with
// free by design, which the compiler's new/delete matching cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    liveBytes += static_cast<int64_t>(malloc_usable_size(block));
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        liveBytes -= static_cast<int64_t>(malloc_usable_size(block));
        std::free(block);
    }
}

void operator delete(void* block, size_t) noexcept {
    operator delete(block);
}
#pragma GCC diagnostic pop

namespace {

// Drops everything: the benchmarks measure the service alone.
class NullOutput : public RoomServiceOutput {
public:
    void Send(PeerId, Channel, const protocol::Message&) override {}
    void Close(PeerId, DisconnectCause) override {}
};

// Four peers say Hello and meet in room `room`; peers are numbered from `firstPeer`.
void FillRoom(RoomService& service, PeerId firstPeer, int room) {
    for (PeerId peer = firstPeer; peer < firstPeer + 4; ++peer) {
        service.OnConnected(peer);
        service.OnMessage(peer, protocol::Hello{protocol::Version, "device-" + std::to_string(peer),
                                                "Player " + std::to_string(peer), "1.0"});
        const std::string name = std::to_string(1000 + room);
        if (peer == firstPeer) {
            service.OnMessage(peer, protocol::CreateRoom{name, {}});
        } else {
            service.OnMessage(peer, protocol::JoinRoom{name});
        }
    }
}

// Heap bytes per room of four idle players, with their connections.
void BM_IdleRoomMemory(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    double perRoom = 0;
    for (auto _ : state) {
        NullOutput output;
        const int64_t before = liveBytes.load();
        {
            RoomService service(output);
            for (int room = 0; room < rooms; ++room) {
                FillRoom(service, static_cast<PeerId>(room * 4 + 1), room);
            }
            perRoom = static_cast<double>(liveBytes.load() - before) / rooms;
        }
    }
    state.counters["bytes_per_room"] = perRoom;
}
BENCHMARK(BM_IdleRoomMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One room property change broadcast to four members.
void BM_RoomPropertyChange(benchmark::State& state) {
    NullOutput output;
    RoomService service(output);
    FillRoom(service, 1, 0);
    int32_t score = 0;
    for (auto _ : state) {
        service.OnMessage(2, protocol::SetRoomProperties{Hashtable{{"local-score-2", ++score}}});
    }
}
BENCHMARK(BM_RoomPropertyChange);

// One body sync relayed to the three others.
void BM_BodySyncRelay(benchmark::State& state) {
    NullOutput output;
    RoomService service(output);
    FillRoom(service, 1, 0);
    protocol::BodySync body{2001, 0, {}, {}, 0.0f};
    for (auto _ : state) {
        ++body.Sequence;
        service.OnMessage(2, body);
    }
}
BENCHMARK(BM_BodySyncRelay);

}  // namespace

int main(int argc, char** argv) {
    Log::SetVerbose(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
