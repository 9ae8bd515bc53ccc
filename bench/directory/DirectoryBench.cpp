// What a foreign join and random matchmaking cost in the Redis directory, with few and with
// many rooms listed: a lookup by code and the oldest open room must not grow with the listing.

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>

#include "platform/directory/RedisRoomDirectory.h"
#include "tests/support/RedisProcess.h"

namespace {

// One redis-server for the whole run, with `rooms` rooms listed by a second server.
class ListedRooms {
public:
    static ListedRooms& With(int64_t rooms) {
        static std::unique_ptr<ListedRooms> current;
        if (!current || current->_rooms != rooms) {
            current.reset();
            current = std::make_unique<ListedRooms>(rooms);
        }
        return *current;
    }

    explicit ListedRooms(int64_t rooms) : _rooms(rooms) {
        std::signal(SIGPIPE, SIG_IGN);
        _ready = _redis.Start();
        const RedisEndpoint endpoint{"127.0.0.1", _redis.Port(), 0, ""};
        _owner = std::make_unique<RedisRoomDirectory>(endpoint, "owner", "10.0.0.1:4000");
        Door = std::make_unique<RedisRoomDirectory>(endpoint, "door", "10.0.0.2:4000");
        for (int64_t i = 0; i < rooms; ++i) {
            const std::string code = std::to_string(10000 + i);
            _owner->ClaimCode(code);
            // Every room but the newest is full: matchmaking has to find the one open room.
            _owner->PutRoom({.Code = code,
                             .Players = static_cast<uint8_t>(i + 1 == rooms ? 1 : 4),
                             .MaxPlayers = 4,
                             .CreatedMs = i});
        }
    }

    bool Ready() const { return _ready; }
    std::string Newest() const { return std::to_string(10000 + _rooms - 1); }

    std::unique_ptr<RedisRoomDirectory> Door;

private:
    int64_t _rooms;
    RedisProcess _redis;
    bool _ready = false;
    std::unique_ptr<RedisRoomDirectory> _owner;
};

void FindRoomByCode(benchmark::State& state) {
    ListedRooms& listed = ListedRooms::With(state.range(0));
    if (!listed.Ready()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    const std::string code = listed.Newest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(listed.Door->FindRoom(code));
    }
}
BENCHMARK(FindRoomByCode)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

void OldestOpenRoom(benchmark::State& state) {
    ListedRooms& listed = ListedRooms::With(state.range(0));
    if (!listed.Ready()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(listed.Door->OldestOpenRoom());
    }
}
BENCHMARK(OldestOpenRoom)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
