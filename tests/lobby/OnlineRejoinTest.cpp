#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/enet/ServerProcess.h"
#include "tests/support/ChildProcess.h"

using namespace std::chrono_literals;

namespace {

// A seeded match of two headless clients on a server of their own: one creates a room for
// friends, the other joins with the printed code; each prints its JSON report at the end.
struct ServerMatch {
    ServerProcess Server;
    ChildProcess Creator;
    ChildProcess Joiner;

    // `verbose`: the clients log what they do (the pause among it).
    void Start(bool verbose = false) {
        ASSERT_TRUE(Server.Start(FOURFOLD_SERVER_PATH, {"--quiet"}, 5s));
        const std::string address = "127.0.0.1:" + std::to_string(Server.Port());
        std::vector<std::string> creator = {"--headless",  "--json",
                                            "--front-end", "create",
                                            "--server",    address,
                                            "--seed",      "7",
                                            "--games",     "1",
                                            "--nickname",  "Alice",
                                            "--only",      "GameScene_GhostRun"};
        if (verbose) {
            creator.push_back("--verbose");
        }
        ASSERT_TRUE(Creator.Start(FOURFOLD_CLIENT_PATH, creator));
        const std::string code = Creator.WaitForLine(ChildProcess::Stream::Stderr, "room ", 20s);
        ASSERT_EQ(code.size(), 4u) << Creator.Stderr();
        std::vector<std::string> joiner = {"--headless", "--json", "--front-end", "join", code,
                                           "--server",   address,  "--nickname",  "Bob"};
        if (verbose) {
            joiner.push_back("--verbose");
        }
        ASSERT_TRUE(Joiner.Start(FOURFOLD_CLIENT_PATH, joiner));
    }

    // Both reports once both clients ended (null ones for a client that failed).
    std::pair<nlohmann::json, nlohmann::json> Reports() {
        const int creator = Creator.Wait(240s);
        const int joiner = Joiner.Wait(60s);
        EXPECT_EQ(creator, 0) << Creator.Stdout() << Creator.Stderr();
        EXPECT_EQ(joiner, 0) << Joiner.Stdout() << Joiner.Stderr();
        return {nlohmann::json::parse(Creator.Stdout(), nullptr, false),
                nlohmann::json::parse(Joiner.Stdout(), nullptr, false)};
    }
};

// The joiner's process stands still for 8 s in the middle of the round (a laptop lid, a
// train's tunnel): the server keeps its seat, the match pauses, the joiner comes back on its
// own and plays on in its seat. Both clients end in the results with the same standings, and
// the round was played for as long as the same match without the stop.
TEST(OnlineRejoinTest, AJoinerStoppedForEightSecondsPlaysOnInItsSeat) {
    ServerMatch uncut;
    ServerMatch stopped;
    uncut.Start();
    stopped.Start(/*verbose=*/true);
    std::this_thread::sleep_for(12s);  // into the round
    stopped.Joiner.Signal(SIGSTOP);
    std::this_thread::sleep_for(8s);
    stopped.Joiner.Signal(SIGCONT);

    const auto [uncutCreator, uncutJoiner] = uncut.Reports();
    const auto [creator, joiner] = stopped.Reports();
    ASSERT_TRUE(uncutCreator.is_object() && creator.is_object() && joiner.is_object());
    EXPECT_EQ(creator["end"], "ResultScene");
    EXPECT_EQ(joiner["end"], "ResultScene");
    EXPECT_EQ(creator["final"], joiner["final"]);
    EXPECT_NE(joiner["final"].dump().find("Bob"), std::string::npos) << joiner["final"];
    ASSERT_EQ(creator["rounds"].size(), 1u);
    ASSERT_EQ(uncutCreator["rounds"].size(), 1u);
    const double seconds = creator["rounds"][0]["seconds"].get<double>();
    const double uncutSeconds = uncutCreator["rounds"][0]["seconds"].get<double>();
    EXPECT_LT(std::abs(seconds - uncutSeconds), 1.0) << seconds << " against " << uncutSeconds;
    EXPECT_NE(stopped.Creator.Stderr().find("Match: paused"), std::string::npos);
    EXPECT_NE(stopped.Joiner.Stderr().find("took the seat back"), std::string::npos);
}

}  // namespace
