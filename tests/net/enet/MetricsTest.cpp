#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/net/enet/HttpGet.h"
#include "tests/net/enet/ServerProcess.h"
#include "tests/net/enet/TestClient.h"

using namespace std::chrono_literals;

namespace {

// The server's metrics endpoint, scraped as a monitoring system does.
class Scraper {
public:
    explicit Scraper(uint16_t port) : _port(port) {}
    // The value of the sample `name` (with its labels, if any) in /metrics; nullopt when the
    // page or the sample is missing.
    std::optional<double> Sample(const std::string& name) const {
        const HttpAnswer answer = HttpGet(_port, "/metrics");
        if (answer.Status != 200) {
            return std::nullopt;
        }
        std::istringstream lines(answer.Body);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(name + " ", 0) == 0) {
                return std::stod(line.substr(name.size() + 1));
            }
        }
        return std::nullopt;
    }
    // The status of /healthz, or 0 without an answer.
    int Health() const { return HttpGet(_port, "/healthz").Status; }

private:
    uint16_t _port;
};

// Polls `clients` until `done` holds (bounded), asking the endpoint between polls.
bool Until(std::vector<TestClient*> clients, const std::function<bool()>& done) {
    return PumpUntil(std::move(clients), done, 5s, [] { std::this_thread::sleep_for(10ms); });
}

}  // namespace

// A match on loopback moves the counters a host watches; /healthz follows the loop's turning.
TEST(Metrics, ScrapesSeeAMatchMoveTheCountersAndHealthFollowsTheLoop) {
    const std::filesystem::path stall =
        std::filesystem::temp_directory_path() / ("fourfold-stall-" + std::to_string(getpid()));
    std::filesystem::remove(stall);
    ServerProcess server;
    // Two connects at once from one address, then one a second.
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH,
                             {"--quiet", "--metrics", "127.0.0.1:0", "--stall-file", stall,
                              "--connect-burst", "2", "--connect-rate", "1"},
                             5s));
    const std::string address = server.WaitForLine("metrics on ", 5s);
    ASSERT_NE(address.rfind(':'), std::string::npos) << address;
    Scraper scrape(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
    EXPECT_EQ(scrape.Sample("fourfold_build_info{version=\"" FOURFOLD_VERSION "\"}"), 1.0);
    // Every sample is there from the first page on; those of traffic start at zero.
    for (const char* sample :
         {"fourfold_rooms", "fourfold_peers", "fourfold_draining", "fourfold_messages_sent_total",
          "fourfold_received_bytes_total", "fourfold_refusals_total{cause=\"BadData\"}",
          "fourfold_rate_limited_connects_total", "fourfold_half_open_full_connects_total"}) {
        EXPECT_EQ(scrape.Sample(sample), 0.0) << sample;
    }
    EXPECT_TRUE(scrape.Sample("fourfold_loop_turn_seconds_bucket{le=\"+Inf\"}").has_value());
    EXPECT_TRUE(scrape.Sample("fourfold_loop_turn_seconds_sum").has_value());

    TestClient a, b;
    std::vector<TestClient*> all = {&a, &b};
    for (TestClient* client : all) {
        client->Connect("127.0.0.1", server.Port());
    }
    ASSERT_TRUE(Until(all, [&] { return a.Connected() && b.Connected(); }));
    // A third connect at once is over the burst.
    TestClient third;
    third.Connect("127.0.0.1", server.Port());
    EXPECT_TRUE(Until(
        {&third}, [&] { return scrape.Sample("fourfold_rate_limited_connects_total") >= 1.0; }));
    a.Send(protocol::Hello{protocol::Version, "a", "Ada", "1.0"});
    b.Send(protocol::Hello{protocol::Version, "b", "Bea", "1.0"});
    ASSERT_TRUE(Until(all, [&] {
        return a.Find<protocol::Welcome>() != nullptr && b.Find<protocol::Welcome>() != nullptr;
    }));
    protocol::CreateRoom create;
    create.Name = "metrics";
    a.Send(create);
    ASSERT_TRUE(Until(all, [&] { return a.Find<protocol::JoinedRoom>() != nullptr; }));
    b.Send(protocol::JoinRoom{"metrics"});
    ASSERT_TRUE(Until(all, [&] { return b.Find<protocol::JoinedRoom>() != nullptr; }));
    ASSERT_TRUE(Until(all, [&] {
        return scrape.Sample("fourfold_rooms") == 1.0 && scrape.Sample("fourfold_peers") == 2.0;
    }));

    const double received = scrape.Sample("fourfold_messages_received_total").value_or(-1);
    const double receivedBytes = scrape.Sample("fourfold_received_bytes_total").value_or(-1);
    const double messagesSent = scrape.Sample("fourfold_messages_sent_total").value_or(-1);
    const double sent = scrape.Sample("fourfold_sent_bytes_total").value_or(-1);
    const double turns = scrape.Sample("fourfold_loop_turn_seconds_count").value_or(-1);
    EXPECT_GE(received, 4.0) << "two hellos, a create and a join";
    protocol::SendRpc rpc;
    rpc.ViewId = 1;
    rpc.Method = "StartCountDown";
    rpc.Target = protocol::RpcTarget::All;
    a.Send(rpc);
    ASSERT_TRUE(Until(all, [&] { return b.Find<protocol::RpcEvent>() != nullptr; }));
    EXPECT_TRUE(Until(all, [&] {
        return scrape.Sample("fourfold_messages_received_total") > received &&
               scrape.Sample("fourfold_received_bytes_total") > receivedBytes &&
               scrape.Sample("fourfold_messages_sent_total") > messagesSent &&
               scrape.Sample("fourfold_sent_bytes_total") > sent &&
               scrape.Sample("fourfold_loop_turn_seconds_count") > turns;
    }));

    // A connection that speaks out of turn (a server's message) is ended as bad data.
    a.Send(protocol::Welcome{});
    ASSERT_TRUE(Until(all, [&] { return a.Disconnected().has_value(); }));
    EXPECT_TRUE(Until(
        all, [&] { return scrape.Sample("fourfold_refusals_total{cause=\"BadData\"}") == 1.0; }));

    EXPECT_EQ(scrape.Health(), 200);
    std::ofstream(stall).put('\n');
    EXPECT_TRUE(Until({}, [&] { return scrape.Health() == 503; })) << "a stalled loop is seen";
    std::filesystem::remove(stall);
    EXPECT_TRUE(Until({}, [&] { return scrape.Health() == 200; }));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(5s), 0);
}

// While a stopping server waits for its players, it refuses new connects with ServerShutdown,
// and the scrape counts them by that cause.
TEST(Metrics, ADrainCountsTheConnectsItRefuses) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH,
                             {"--quiet", "--metrics", "127.0.0.1:0", "--drain-timeout", "5000"},
                             5s));
    const std::string address = server.WaitForLine("metrics on ", 5s);
    ASSERT_NE(address.rfind(':'), std::string::npos) << address;
    Scraper scrape(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
    const std::string refusals = "fourfold_refusals_total{cause=\"ServerShutdown\"}";

    // A player that does not answer while the server drains keeps the drain going.
    TestClient player;
    player.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(Until({&player}, [&] { return player.Connected(); }));
    EXPECT_EQ(scrape.Sample(refusals), 0.0);
    EXPECT_EQ(scrape.Sample("fourfold_draining"), 0.0);
    server.Signal(SIGTERM);
    ASSERT_TRUE(Until({}, [&] { return scrape.Sample("fourfold_draining") == 1.0; }));

    TestClient late;
    late.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(Until({&late}, [&] { return late.Disconnected().has_value(); }));
    EXPECT_EQ(late.Disconnected(), DisconnectCause::ServerShutdown);
    EXPECT_TRUE(Until({}, [&] { return scrape.Sample(refusals) == 1.0; }));

    ASSERT_TRUE(Until({&player}, [&] { return player.Disconnected().has_value(); }));
    EXPECT_EQ(player.Disconnected(), DisconnectCause::ServerShutdown);
    EXPECT_EQ(server.Wait(5s), 0);
}
