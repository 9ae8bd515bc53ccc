/*
 * Runs room directories of several servers against a live Redis: claims racing on threads, a
 * server that falls silent, a Redis that restarts or refuses writes, and passwords in the log. The
 * fixture opens Redis before each test and hands out directories that share it, so what one server
 * writes another can look up. A server holds its entries only while it keeps beating, in real
 * time, so the tests shorten the expiry or retry times and go on beating while they wait.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "tests/directory/DirectoryFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;

// Polls `done` until it holds or `limit` has passed; whether it held.
template <typename Done>
bool Eventually(std::chrono::milliseconds limit, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // `done` runs at least once, even with a zero limit, and once more after the last sleep, so a
    // condition that turns true while the deadline passes still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class RedisRoomDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!_fixture.Open(DirectoryKind::Redis, why)) {
            // A skip in SetUp keeps the test body from running, so no test meets a fixture that
            // failed to open.
            GTEST_SKIP() << why;
        }
    }

    DirectoryFixture _fixture;
};

struct ClaimRace {
    int Servers;
    int Codes;  // every server claims each of these codes, all at once
};

class RedisClaimRaceTest : public RedisRoomDirectoryTest,
                           public testing::WithParamInterface<ClaimRace> {};

TEST_P(RedisClaimRaceTest, ServersClaimingAtOnceNeverShareACode) {
    const ClaimRace race = GetParam();
    std::vector<std::unique_ptr<RoomDirectory>> servers;
    for (int s = 0; s < race.Servers; ++s) {
        servers.push_back(
            _fixture.Server("s" + std::to_string(s), "10.0.0.1:" + std::to_string(s)));
    }
    // Each thread writes only the elements at its own index, and neither outer vector changes size
    // while threads run, so no lock is needed.
    std::vector<std::vector<std::string>> won(race.Servers);
    std::vector<int> failures(race.Servers, 0);
    {
        // Leaving this block destroys the jthreads, which joins them; the results are read only
        // after that.
        std::vector<std::jthread> threads;
        for (int s = 0; s < race.Servers; ++s) {
            threads.emplace_back([&, s] {
                // One pass visits each code exactly once, from a shifted start: with 500 codes,
                // server 1 goes from 1007 up to 1499 and then from 1000 to 1006. A server
                // therefore never claims a code twice, and a code won twice means two servers.
                for (int c = 0; c < race.Codes; ++c) {
                    // Each server walks the codes from its own start, as random picks would.
                    const std::string code = std::to_string(1000 + (c + s * 7) % race.Codes);
                    const DirectoryStatus status = servers[s]->ClaimCode(code);
                    if (status == DirectoryStatus::Ok) {
                        won[s].push_back(code);
                    } else if (status != DirectoryStatus::Taken) {
                        ++failures[s];
                    }
                }
            });
        }
    }
    std::map<std::string, int> holders;
    for (int s = 0; s < race.Servers; ++s) {
        EXPECT_EQ(failures[s], 0) << "server " << s << " could not reach Redis";
        for (const std::string& code : won[s]) {
            // emplace leaves an existing entry alone, so on a clash `holder` names the earlier
            // winner and `s` the later one.
            auto [holder, fresh] = holders.emplace(code, s);
            EXPECT_TRUE(fresh) << code << " won by servers " << holder->second << " and " << s;
        }
    }
    // Without this count the test would also pass if a code were refused to everybody.
    EXPECT_EQ(holders.size(), static_cast<size_t>(race.Codes)) << "every code has one holder";
}

INSTANTIATE_TEST_SUITE_P(Races, RedisClaimRaceTest,
                         testing::Values(ClaimRace{2, 500}, ClaimRace{3, 300}, ClaimRace{8, 200},
                                         ClaimRace{16, 50}));

TEST_F(RedisRoomDirectoryTest, AServerThatStopsBeatingLeavesTheListingsWithinItsExpiry) {
    RedisDirectoryOptions quick;
    quick.Expiry = 1000ms;
    auto dead = _fixture.Server("dead", "10.0.0.1:4000", quick);
    auto live = _fixture.Server("live", "10.0.0.2:4000", quick);
    // The beat carries the load: 0 against 5 makes `dead` the least loaded server, and the
    // creation times below make its rooms the oldest.
    ASSERT_EQ(dead->Beat(0), DirectoryStatus::Ok);
    ASSERT_EQ(live->Beat(5), DirectoryStatus::Ok);
    for (auto [directory, code, created] :
         {std::tuple{dead.get(), "3001", 1}, std::tuple{dead.get(), "3002", 2},
          std::tuple{live.get(), "3003", 3}}) {
        ASSERT_EQ(directory->ClaimCode(code), DirectoryStatus::Ok);
        ASSERT_EQ(directory->PutRoom({.Code = code, .MaxPlayers = 4, .CreatedMs = created}),
                  DirectoryStatus::Ok);
    }
    // `dead` has to lead both rankings first, or the later answers would not show that it left
    // them.
    ASSERT_EQ(live->OldestOpenRoom().Value.Code, "3001");
    ASSERT_EQ(live->LeastLoadedServer().Value.Id, "dead");

    // Only `live` beats from now on.
    const auto stopped = std::chrono::steady_clock::now();
    // The poll itself beats for `live`, about every 20 ms, because waiting silently would let its
    // own entries expire too.
    ASSERT_TRUE(Eventually(quick.Expiry + 1000ms, [&] {
        live->Beat(5);
        return live->FindRoom("3001").Status == DirectoryStatus::NotFound &&
               live->FindRoom("3002").Status == DirectoryStatus::NotFound;
    }));
    // The last beat of `dead` came before `stopped` was taken, so its expiry may end a little
    // early on this clock; the slack accepts anything from 900 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - stopped, quick.Expiry - 100ms)
        << "entries of a beating server's peers must not vanish early";
    EXPECT_EQ(live->OldestOpenRoom().Value.Code, "3003");
    std::vector<std::string> listed;
    for (const DirectoryRoom& room : live->ListRooms(10).Value) {
        listed.push_back(room.Code);
    }
    EXPECT_EQ(listed, std::vector<std::string>{"3003"});
    EXPECT_EQ(live->LeastLoadedServer().Value.Id, "live");
    EXPECT_EQ(live->ClaimCode("3001"), DirectoryStatus::Ok) << "a dead server's codes are free";
    EXPECT_TRUE(live->FindRoom("3003").Ok()) << "a beating server keeps its rooms";
}

TEST_F(RedisRoomDirectoryTest, ARestartedRedisIsFilledAgainByTheNextBeats) {
    RedisDirectoryOptions options;
    options.FirstRetry = 50ms;
    options.LastRetry = 400ms;
    auto a = _fixture.Server("a", "10.0.0.1:4000", options);
    auto b = _fixture.Server("b", "10.0.0.2:4000", options);
    ASSERT_EQ(a->Beat(1), DirectoryStatus::Ok);
    ASSERT_EQ(b->Beat(1), DirectoryStatus::Ok);
    ASSERT_EQ(a->ClaimCode("4001"), DirectoryStatus::Ok);
    ASSERT_EQ(a->PutRoom({.Code = "4001", .Players = 2, .MaxPlayers = 4, .CreatedMs = 1}),
              DirectoryStatus::Ok);
    ASSERT_EQ(a->PutPresence("ann", "4001"), DirectoryStatus::Ok);

    // Capturing starts just before the loss, so the errors counted at the end are those of the
    // outage and the reconnecting.
    LogCapture log;
    _fixture.Redis().Kill();
    EXPECT_EQ(a->Beat(1), DirectoryStatus::Unavailable);
    EXPECT_EQ(b->ClaimCode("4002"), DirectoryStatus::Unavailable);
    EXPECT_EQ(b->FindRoom("4001").Status, DirectoryStatus::Unavailable);
    // A room that changes meanwhile is written when Redis is back.
    EXPECT_EQ(a->PutRoom({.Code = "4001", .Players = 3, .MaxPlayers = 4, .CreatedMs = 1}),
              DirectoryStatus::Unavailable);

    ASSERT_TRUE(_fixture.Redis().Start()) << "redis-server did not start again";
    ASSERT_TRUE(Eventually(5s, [&] {
        return a->Beat(1) == DirectoryStatus::Ok && b->Beat(1) == DirectoryStatus::Ok;
    })) << "the servers did not reconnect";
    auto found = b->FindRoom("4001");
    ASSERT_TRUE(found.Ok());
    // Redis last accepted 2 players; the 3 came in a put that returned Unavailable, so `a` must
    // have kept it and written it on reconnecting.
    EXPECT_EQ(found.Value.Players, 3);
    EXPECT_EQ(b->ClaimCode("4001"), DirectoryStatus::Taken) << "the claim came back with its room";
    EXPECT_EQ(b->FindPresence(std::vector<std::string>{"ann"}).Value.front().Room, "4001");
    EXPECT_EQ(b->ClaimCode("4002"), DirectoryStatus::Ok);
    // One line per server for the loss, not one per call.
    EXPECT_THAT(log.Errors(), ErrorsAre({"cannot be reached", "cannot be reached"}));
}

TEST_F(RedisRoomDirectoryTest, ABeatThatRedisRefusesKeepsTheServersRooms) {
    RedisDirectoryOptions options;
    options.Expiry = 1000ms;
    options.FirstRetry = 50ms;
    options.LastRetry = 50ms;
    auto a = _fixture.Server("a", "10.0.0.1:4000", options);
    auto b = _fixture.Server("b", "10.0.0.2:4000", options);
    ASSERT_EQ(a->ClaimCode("6001"), DirectoryStatus::Ok);
    ASSERT_EQ(a->PutRoom({.Code = "6001", .MaxPlayers = 4, .CreatedMs = 1}), DirectoryStatus::Ok);

    // Out of memory, Redis refuses every write of the beat.
    ASSERT_TRUE(_fixture.Configure("maxmemory", "1"));
    EXPECT_EQ(a->Beat(0), DirectoryStatus::Unavailable);
    // In Redis a maxmemory of 0 means no limit, so writes are accepted again.
    ASSERT_TRUE(_fixture.Configure("maxmemory", "0"));
    // Beats go on past the expiry: the room must still be the server's.
    const auto until = std::chrono::steady_clock::now() + options.Expiry + 500ms;
    // The loop beats about every 100 ms for 1500 ms, longer than the 1000 ms expiry, so a room
    // that had dropped out of the server's beats would be gone by the end.
    while (std::chrono::steady_clock::now() < until) {
        a->Beat(0);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(b->FindRoom("6001").Ok());
    EXPECT_EQ(b->ClaimCode("6001"), DirectoryStatus::Taken);
}

TEST_F(RedisRoomDirectoryTest, APasswordIsSentButNeverLogged) {
    const std::string password = "pa55-word";
    _fixture.Redis().Kill();
    ASSERT_TRUE(_fixture.Redis().Start(password));
    LogCapture log;
    RedisEndpoint endpoint = _fixture.Endpoint();
    endpoint.Password = password;
    RedisRoomDirectory right(endpoint, "a", "10.0.0.1:4000");
    EXPECT_EQ(right.Beat(0), DirectoryStatus::Ok);
    endpoint.Password = "n0t-it";
    RedisRoomDirectory wrong(endpoint, "b", "10.0.0.2:4000");
    EXPECT_EQ(wrong.Beat(0), DirectoryStatus::Unavailable);
    RedisRoomDirectory none(_fixture.Endpoint(), "c", "10.0.0.3:4000");
    EXPECT_EQ(none.ClaimCode("5001"), DirectoryStatus::Unavailable);
    // One error each for the wrong and the missing password, none for the right one; asserting the
    // count also keeps the loop below from passing on an empty log.
    ASSERT_EQ(log.Errors().size(), 2u);
    for (const std::string& line : log.Errors()) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find("n0t-it"), std::string::npos) << line;
    }
}

}  // namespace
