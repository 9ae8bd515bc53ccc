/*
 * Runs the server as a separate process, connects two ENet clients to it and has it reread its
 * rewritten config file on SIGHUP. The clients find out which room limit is in force by trying to
 * create rooms, and the server's stderr tells when a reload has been handled. The first client's
 * room stays open throughout, so the order of the steps matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/net/enet/ServerProcess.h"
#include "tests/net/enet/TestClient.h"

using namespace std::chrono_literals;

namespace {

// A client said Hello to and welcomed by the server.
void Greet(TestClient& client, uint16_t port, const std::string& user) {
    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return client.Connected(); }, 5s));
    client.Send(protocol::Hello{protocol::Version, user, user, "1.0"});
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return client.Find<protocol::Welcome>() != nullptr; }, 5s));
}

// Whether `client`'s create of `name` is taken (false: refused), waiting for the answer.
bool Creates(TestClient& client, const std::string& name) {
    // Answers to earlier calls stay in Received, so only messages from this index on count;
    // otherwise the second client's first refusal would be read as the answer to its later calls.
    const size_t before = client.Received().size();
    protocol::CreateRoom create;
    create.Name = name;
    client.Send(create);
    std::optional<bool> taken;
    PumpUntil(
        {&client},
        [&] {
            for (size_t i = before; i < client.Received().size(); ++i) {
                if (std::holds_alternative<protocol::JoinedRoom>(client.Received()[i])) {
                    taken = true;
                } else if (std::holds_alternative<protocol::OperationResult>(
                               client.Received()[i])) {
                    taken = false;
                }
            }
            return taken.has_value();
        },
        5s);
    // Without an answer in 5 seconds the result is false, the same as a refusal.
    return taken.value_or(false);
}

}  // namespace

// SIGHUP takes the changed room limit from the config file at once; a file with a bad value is
// logged, naming its line and key, and changes nothing.
TEST(ServerReload, SighupTakesTheChangedLimitAndABadFileChangesNothing) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("fourfold-reload-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the server starts.
    std::ofstream(config) << "max-rooms = 1\n";
    ServerProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--config", config.string()}, 5s));
    TestClient first, second;
    Greet(first, server.Port(), "first");
    Greet(second, server.Port(), "second");
    const auto reloadLogs = [&](const std::string& text) {
        return PumpUntil(
            {&first, &second}, [&] { return server.Stderr().find(text) != std::string::npos; }, 5s);
    };
    ASSERT_TRUE(Creates(first, "one"));
    EXPECT_FALSE(Creates(second, "two")) << "one room at most";

    std::ofstream(config) << "\nmax-rooms = 0\n";
    server.Signal(SIGHUP);
    // The signal is handled in another process at some later time; waiting for this text also
    // makes sure the bad file was read before the next step overwrites it.
    EXPECT_TRUE(reloadLogs("settings not reloaded, nothing changed: " + config.string() +
                           ":2: key \"max-rooms\": 0 is outside"))
        << server.Stderr();
    EXPECT_FALSE(Creates(second, "two")) << "the limit stands";

    std::ofstream(config) << "max-rooms = 2\nmax-peers = 7\n";
    server.Signal(SIGHUP);
    EXPECT_TRUE(reloadLogs("info server: SIGHUP: settings reloaded:")) << server.Stderr();
    EXPECT_TRUE(reloadLogs("max-rooms 1 -> 2")) << server.Stderr();
    EXPECT_TRUE(reloadLogs("max-peers 1024 -> 7 at the next start"))
        << "the peer slots stay until a restart";
    // Room "one" still counts, so this is the second of two.
    EXPECT_TRUE(Creates(second, "two"));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(5s), 0);
    std::filesystem::remove(config);
}
