#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/fourfold/HeadlessRunner.h"

namespace {

class FullMatchTest : public ::testing::TestWithParam<int> {};

// With no playlist and no match length the full rules play on the shipped scenes: ten games
// drawn without repeats from all mini-games, each round ending by its own rule, then the result
// scene with standings for every seat.
TEST_P(FullMatchTest, TenDifferentGamesEndInTheResultScene) {
    HeadlessRunner::Options options;
    options.Seed = static_cast<uint64_t>(GetParam());
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 10u);
    std::set<std::string> scenes;
    for (const HeadlessRunner::Round& round : report.Rounds) {
        scenes.insert(round.Scene);
        EXPECT_GT(round.Seconds, 0.0) << round.Scene;
        EXPECT_LE(round.Seconds, 120.0) << round.Scene;
    }
    EXPECT_EQ(scenes.size(), 10u);
    EXPECT_EQ(report.Final.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullMatchTest, ::testing::Range(1, 51),
                         [](const auto& param) { return "Seed" + std::to_string(param.param); });

}  // namespace
