// foreign_join: the time from a join by code at one fourfold-server to being in the room on
// another server of the same Redis directory (the redirect, the connect there, its greeting and
// the join), with few and with many rooms listed in the directory.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/directory/RedisRoomDirectory.h"
#include "platform/net/service/ServerAddress.h"
#include "tests/net/enet/ServerProcess.h"
#include "tests/net/enet/TestClient.h"
#include "tests/support/RedisProcess.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Polls without sleeping between polls, so the client's own wait does not show in the figures.
const std::function<void()> BusyPoll = [] {};

// Connects a fresh client to 127.0.0.1:`port` and greets; false when it does not get in.
bool Greet(TestClient& client, uint16_t port, const std::string& userId) {
    client.Connect("127.0.0.1", port);
    if (!PumpUntil(
            {&client}, [&] { return client.Connected(); }, 3s, BusyPoll)) {
        return false;
    }
    client.Send(protocol::Hello{protocol::Version, userId, "bench", "1.0"});
    return PumpUntil(
        {&client}, [&] { return client.Find<protocol::Welcome>() != nullptr; }, 3s, BusyPoll);
}

// One foreign join of `code` through the server at `door`: microseconds from the JoinRoom to
// the JoinedRoom at the room's server, or the negative number of the step that failed.
double ForeignJoin(uint16_t door, const std::string& code, int i) {
    TestClient first;
    if (!Greet(first, door, "user-" + std::to_string(i))) {
        return -1.0;
    }
    const auto start = Clock::now();
    first.Send(protocol::JoinRoom{code});
    if (!PumpUntil(
            {&first}, [&] { return first.Find<protocol::Redirect>() != nullptr; }, 3s, BusyPoll)) {
        return -2.0;
    }
    const auto answered = Clock::now();
    const std::optional<ServerAddress> target =
        ServerAddress::Parse(first.Find<protocol::Redirect>()->Address);
    TestClient second;
    if (!target || !Greet(second, target->Port, "user-" + std::to_string(i))) {
        return -3.0;
    }
    const auto redirected = Clock::now();
    second.Send(protocol::JoinRoom{code});
    if (!PumpUntil(
            {&second}, [&] { return second.Find<protocol::JoinedRoom>() != nullptr; }, 3s,
            BusyPoll)) {
        if (const auto* refused = second.Find<protocol::OperationResult>()) {
            std::printf("refused: %s\n", refused->Message.c_str());
        }
        return -4.0;
    }
    const double total = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (getenv("FJ_TRACE") != nullptr && total > 50000) {
        std::printf("slow: redirect %.0f us, then greeted %.0f us, of %.0f\n",
                    std::chrono::duration<double, std::micro>(answered - start).count(),
                    std::chrono::duration<double, std::micro>(redirected - answered).count(),
                    total);
    }
    second.Send(protocol::LeaveRoom{});
    PumpUntil(
        {&second}, [&] { return second.Find<protocol::LeftRoom>() != nullptr; }, 3s, BusyPoll);
    return total;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"foreign_join: join by code at another server of a Redis directory"};
    std::vector<size_t> listed = {10, 2000};
    int joins = 300;
    cli.add_option("--listed", listed, "Rooms listed in the directory, per run")->delimiter(',');
    cli.add_option("--joins", joins, "Foreign joins measured per run");
    CLI11_PARSE(cli, argc, argv);
    std::signal(SIGPIPE, SIG_IGN);

    RedisProcess redis;
    if (!redis.Start()) {
        std::printf("redis-server did not start (scripts/install-deps.sh installs it)\n");
        return 1;
    }
    const std::string directory = "redis://127.0.0.1:" + std::to_string(redis.Port());
    ServerProcess door;
    ServerProcess home;
    const uint16_t doorPort = ServerProcess::FreePort();
    const uint16_t homePort = ServerProcess::FreePort();
    if (!door.Start(FOURFOLD_SERVER_PATH,
                    {"--quiet", "--connect-rate", "0", "--directory", directory, "--public-address",
                     "127.0.0.1:" + std::to_string(doorPort)},
                    5s, doorPort) ||
        !home.Start(FOURFOLD_SERVER_PATH,
                    {"--quiet", "--connect-rate", "0", "--directory", directory, "--public-address",
                     "127.0.0.1:" + std::to_string(homePort)},
                    5s, homePort)) {
        std::printf("the servers did not start\n");
        return 1;
    }
    // The room joined, on the home server, open for many.
    TestClient owner;
    protocol::RoomOptions options;
    options.MaxPlayers = 16;
    if (!Greet(owner, homePort, "owner")) {
        return 1;
    }
    owner.Send(protocol::CreateRoom{"1000", options});
    if (!PumpUntil(
            {&owner}, [&] { return owner.Find<protocol::JoinedRoom>() != nullptr; }, 3s)) {
        std::printf("the room was not created\n");
        return 1;
    }
    // The other rooms of the listing belong to a server of their own that keeps beating.
    RedisRoomDirectory filler({"127.0.0.1", redis.Port(), 0, ""}, "filler", "127.0.0.1:1");
    size_t filled = 0;

    std::printf("%8s %7s %10s %10s %10s\n", "listed", "joins", "p50 us", "p99 us", "max us");
    for (size_t rooms : listed) {
        for (; filled + 1 < rooms; ++filled) {
            const std::string code = std::to_string(2000 + filled);
            filler.ClaimCode(code);
            filler.PutRoom({.Code = code, .Players = 2, .MaxPlayers = 4, .CreatedMs = 1});
            owner.Poll();
        }
        filler.Beat(0);
        std::vector<double> times;
        auto nextBeat = Clock::now() + 1s;
        for (int i = 0; i < joins; ++i) {
            const double micros = ForeignJoin(doorPort, "1000", i);
            if (micros < 0.0) {
                std::printf("join %d failed at its step %.0f\n", i, -micros);
                return 1;
            }
            times.push_back(micros);
            if (Clock::now() > nextBeat) {
                filler.Beat(0);
                nextBeat = Clock::now() + 1s;
            }
            owner.Poll();  // keeps the room's only member, and so the room, alive
        }
        std::printf("%8zu %7d %10.0f %10.0f %10.0f\n", rooms, joins, Quantile(times, 0.5),
                    Quantile(times, 0.99), Quantile(times, 1.0));
        std::fflush(stdout);
    }
    door.Signal(SIGTERM);
    home.Signal(SIGTERM);
    door.Wait(5s);
    home.Wait(5s);
    return 0;
}
