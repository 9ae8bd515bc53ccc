#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/fourfold/HeadlessRunner.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

HeadlessRunner::Options RunOptions(uint64_t seed, std::vector<std::string> only, int games = 0) {
    HeadlessRunner::Options options;
    options.Seed = seed;
    options.Only = std::move(only);
    options.Games = games;
    options.AssetRoot = InstantRoundAssets();
    return options;
}

TEST(HeadlessRunnerTest, PlaylistShorterThanTheMatchEndsInTheResultScene) {
    HeadlessRunner::Report report =
        HeadlessRunner(RunOptions(7, {"GameScene_Arrows", "GameScene_JumpUp"})).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 2u);
    std::set<std::string> scenes{report.Rounds[0].Scene, report.Rounds[1].Scene};
    EXPECT_EQ(scenes, (std::set<std::string>{"GameScene_Arrows", "GameScene_JumpUp"}));

    nlohmann::json json = nlohmann::json::parse(HeadlessRunner::ToJson(report));
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["end"], "ResultScene");
    EXPECT_EQ(json["rounds"][1]["game"], 2);
    ASSERT_EQ(json["rounds"][0]["scores"].size(), 4u);
    EXPECT_EQ(json["rounds"][0]["scores"][0]["nickname"], "Player");
    EXPECT_EQ(json["rounds"][0]["scores"][3]["nickname"], "Bot #4");
    ASSERT_EQ(json["final"].size(), 4u);
    EXPECT_EQ(json["final"][0]["place"], 1);
    EXPECT_GE(json["final"][0]["global"], json["final"][3]["global"]);
}

TEST(HeadlessRunnerTest, GamesOptionSetsTheMatchLengthAndSameSeedGivesSameReport) {
    const std::string first =
        HeadlessRunner::ToJson(HeadlessRunner(RunOptions(3, {}, 3)).Run(nullptr));
    const std::string second =
        HeadlessRunner::ToJson(HeadlessRunner(RunOptions(3, {}, 3)).Run(nullptr));
    EXPECT_EQ(first, second);
    nlohmann::json json = nlohmann::json::parse(first);
    EXPECT_EQ(json["rounds"].size(), 3u);
    EXPECT_EQ(json["end"], "ResultScene");
}

TEST(HeadlessRunnerTest, MissingSceneOrBadGamesStopsWithTheReason) {
    HeadlessRunner::Report missing =
        HeadlessRunner(RunOptions(1, {"GameScene_NotMadeYet"})).Run(nullptr);
    EXPECT_FALSE(missing.Finished());
    EXPECT_EQ(missing.End, "scene \"GameScene_NotMadeYet\" failed to load");

    HeadlessRunner::Report tooLong = HeadlessRunner(RunOptions(1, {}, 23)).Run(nullptr);
    EXPECT_FALSE(tooLong.Finished());
    EXPECT_NE(tooLong.End.find("--games"), std::string::npos);
}

}  // namespace

namespace {

TEST(HeadlessRunnerTest, ASceneThatComesTwiceInARowIsReportedForEachRound) {
    HeadlessRunner::Report report =
        HeadlessRunner(RunOptions(5, {"GameScene_Arrows", "GameScene_Arrows"})).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 2u);
    EXPECT_EQ(report.Rounds[0].Game, 1);
    EXPECT_EQ(report.Rounds[1].Game, 2);
}

}  // namespace
