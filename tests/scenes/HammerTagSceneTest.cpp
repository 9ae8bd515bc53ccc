#include <gtest/gtest.h>

#include <set>

#include "app/fourfold/HeadlessRunner.h"

namespace {

constexpr int HammerSeat = 4;  // the lone seat of a first round

// The hammer round of headless matches (the autopilot human and three bots) over a range of
// seeds: the seed lays the hall out, so rounds differ, and each side wins some of them; every
// round ends by its own rule with exactly one side scored. Most rounds end at the clock, so the
// range is wide enough for several other lengths to show.
TEST(HammerTagSceneTest, RoundsDifferBySeedAndEachSideWinsSome) {
    int hammerWins = 0;
    int runnerWins = 0;
    std::set<double> lengths;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        HeadlessRunner::Options options;
        options.Seed = seed;
        options.Only = {"GameScene_AvoidPlayerWithHummer"};
        options.Games = 1;
        const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
        ASSERT_EQ(report.End, "ResultScene") << "seed " << seed;
        ASSERT_EQ(report.Rounds.size(), 1u);
        const HeadlessRunner::Round& round = report.Rounds.front();
        EXPECT_LE(round.Seconds, 20.1) << "seed " << seed;
        lengths.insert(round.Seconds);
        int hammer = 0;
        int runners = 0;
        for (const auto& score : round.Scores) {
            (score.Seat == HammerSeat ? hammer : runners) += score.Last;
        }
        if (hammer == 1 && runners == 0) {
            ++hammerWins;
        } else if (hammer == 0 && runners == 3) {
            ++runnerWins;
        } else {
            ADD_FAILURE() << "seed " << seed << ": hammer gained " << hammer << ", runners "
                          << runners;
        }
    }
    EXPECT_GT(hammerWins, 0);
    EXPECT_GT(runnerWins, 0);
    EXPECT_GT(lengths.size(), 3u) << "the seed hardly changes the round";
}

}  // namespace
