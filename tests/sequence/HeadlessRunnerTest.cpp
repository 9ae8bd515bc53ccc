/*
 * Runs whole matches through HeadlessRunner and checks the report that comes back: how the run
 * ended, which rounds were played, the scores by seat, and the same data as JSON. Tests that care
 * about flow and counts build their options with RunOptions, which swaps in instant-round assets,
 * while those about eliminations, teams and round times keep the default assets so that the real
 * scenes play. One test calls Start instead of Run, to look at the room before the match is played
 * out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/fourfold/HeadlessRunner.h"
#include "lobby/BotLevelChooser.h"
#include "match/BotLevel.h"
#include "platform/device/FilePreferences.h"
#include "platform/engine/App.h"
#include "platform/net/client/Network.h"
#include "tests/device/TempFolder.h"
#include "tests/sequence/SequenceFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// An empty `only` names no scenes, and the default `games` of 0 sets no explicit length: two
// scenes with 0 games give two rounds, while no scenes with 3 games give three.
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
    // Compared as a set because the test does not fix the order in which the two scenes are
    // played.
    std::set<std::string> scenes{report.Rounds[0].Scene, report.Rounds[1].Scene};
    EXPECT_EQ(scenes, (std::set<std::string>{"GameScene_Arrows", "GameScene_JumpUp"}));

    nlohmann::json json = nlohmann::json::parse(HeadlessRunner::ToJson(report));
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["end"], "ResultScene");
    // Array positions count from 0 but games count from 1, so rounds[1] is game 2.
    EXPECT_EQ(json["rounds"][1]["game"], 2);
    ASSERT_EQ(json["rounds"][0]["scores"].size(), 4u);
    // Scores follow the seats: the player holds the first and bots fill the rest, so index 3 is
    // seat 4, "Bot #4".
    EXPECT_EQ(json["rounds"][0]["scores"][0]["nickname"], "Player");
    EXPECT_EQ(json["rounds"][0]["scores"][3]["nickname"], "Bot #4");
    ASSERT_EQ(json["final"].size(), 4u);
    EXPECT_EQ(json["final"][0]["place"], 1);
    // The final list is ordered by place, best first; equal totals are allowed.
    EXPECT_GE(json["final"][0]["global"], json["final"][3]["global"]);
}

TEST(HeadlessRunnerTest, GamesOptionSetsTheMatchLengthAndSameSeedGivesSameReport) {
    const std::string first =
        HeadlessRunner::ToJson(HeadlessRunner(RunOptions(3, {}, 3)).Run(nullptr));
    const std::string second =
        HeadlessRunner::ToJson(HeadlessRunner(RunOptions(3, {}, 3)).Run(nullptr));
    // The whole text is compared, so any value in the report that varies between runs of one seed
    // fails here.
    EXPECT_EQ(first, second);
    nlohmann::json json = nlohmann::json::parse(first);
    EXPECT_EQ(json["rounds"].size(), 3u);
    EXPECT_EQ(json["end"], "ResultScene");
}

// A playlist that plays one scene several times in a row reports every round, and each round
// has its own time bound: rounds that fit it one by one pass, however many there are.
TEST(HeadlessRunnerTest, SameSceneInARowIsReportedAndBoundedPerRound) {
    const std::vector<std::string> playlist(6, "GameScene_Arrows");
    HeadlessRunner::Options options = RunOptions(5, playlist, 6);
    HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 6u);
    for (size_t i = 0; i < report.Rounds.size(); ++i) {
        EXPECT_EQ(report.Rounds[i].Game, static_cast<int>(i) + 1);
        EXPECT_EQ(report.Rounds[i].Scene, "GameScene_Arrows");
    }

    options.SceneSeconds = 2.0f;  // more than one instant round takes, less than two
    // Six rounds of more than a second each outlast 2 seconds together, so a bound that kept
    // counting across reloads of the same scene would stop this run early.
    HeadlessRunner::Report bounded = HeadlessRunner(options).Run(nullptr);
    EXPECT_EQ(bounded.End, "ResultScene");
    EXPECT_EQ(bounded.Rounds.size(), 6u);
}

// With bots in every seat the player's app only hosts: the roster names four bots, the seats
// go out one by one in the last-standing round (each once), the hammer goes to the single side
// of team 2, and watching without a seat logs no error.
TEST(HeadlessRunnerTest, BotsOnlyPlaysEverySeatWithABot) {
    HeadlessRunner::Options options;
    options.Seed = 3;
    options.Only = {"GameScene_JumpUp", "GameScene_AvoidPlayerWithHummer"};
    options.BotsOnly = true;
    // Must exist before the run starts, so that it catches errors logged during it.
    LogCapture log;
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 2u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    for (const HeadlessRunner::Round& round : report.Rounds) {
        std::vector<int> teams;
        for (const HeadlessRunner::SeatScore& score : round.Scores) {
            EXPECT_EQ(score.Nickname, "Bot #" + std::to_string(score.Seat)) << round.Scene;
            teams.push_back(score.Team);
        }
        // The set drops repeats while the count keeps them: frames {2}, {3}, {2} give a set of 2
        // but a count of 3, which exposes the repeated seat.
        std::set<int> out;
        size_t outCount = 0;
        for (const std::vector<int>& frame : round.Out) {
            EXPECT_FALSE(frame.empty()) << round.Scene;
            out.insert(frame.begin(), frame.end());
            outCount += frame.size();
        }
        EXPECT_EQ(out.size(), outCount) << round.Scene << ": a seat went out twice";
        if (round.Scene == "GameScene_JumpUp") {
            EXPECT_EQ(teams, (std::vector<int>{0, 0, 0, 0}));
            // At least three of the four seats must fall; a fourth may too, since one frame can
            // list several.
            EXPECT_GE(out.size(), 3u);
            // The set is sorted, so its ends are the lowest and highest seat. The empty check is
            // needed because a failed EXPECT_GE does not stop the test, and reading the ends of an
            // empty set is undefined.
            EXPECT_TRUE(out.empty() || (*out.begin() >= 1 && *out.rbegin() <= 4));
        } else {
            EXPECT_EQ(teams, (std::vector<int>{1, 1, 2, 1}));
        }
    }
}

// The bot room plays at the level the preferences remember unless --bot-level names one,
// normal included.
TEST(HeadlessRunnerTest, BotLevelOptionOverridesTheRememberedLevel) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "preferences.json";
    {
        // The inner block ends this object's life before any runner opens the same file.
        FilePreferences remembered(file);
        remembered.SetInt(BotLevelChooser::PreferenceKey, static_cast<int32_t>(BotLevel::Hard));
        ASSERT_TRUE(remembered.Save());
    }
    const struct {
        // An empty option means none was given, which must stay distinct from Normal: with Hard
        // remembered, the first case plays Hard and the second Normal.
        std::optional<BotLevel> Option;
        BotLevel Played;
    } cases[] = {
        {std::nullopt, BotLevel::Hard},
        {BotLevel::Normal, BotLevel::Normal},
        {BotLevel::Easy, BotLevel::Easy},
    };
    for (const auto& c : cases) {
        HeadlessRunner::Options options = RunOptions(1, {"GameScene_ClickRaceShort"}, 1);
        options.PreferencesFile = file.string();
        options.Bots = c.Option;
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(nullptr)) << runner.GetReport().End;
        // The room queries below take no app argument, so the runner's app has to be made current
        // first. Declared after the runner, the scope also ends before it.
        App::Scope scope(runner.GetApp());
        ASSERT_TRUE(Network::InRoom());
        EXPECT_EQ(RoomBotLevel(), c.Played) << BotLevelName(c.Played);
    }
}

// Each round of real scenes is timed by the controller of its own load, also where a scene
// follows itself.
TEST(HeadlessRunnerTest, EveryRoundIsTimedByTheControllerOfItsOwnLoad) {
    HeadlessRunner::Options options;
    options.Seed = 2;
    options.Only = {"GameScene_Arrows", "GameScene_Arrows", "GameScene_ClickRaceShort"};
    options.Games = 3;
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 3u);
    for (const HeadlessRunner::Round& round : report.Rounds) {
        EXPECT_GT(round.Seconds, 0.0) << "game " << round.Game << ", " << round.Scene;
    }
}

TEST(HeadlessRunnerTest, MissingSceneOrBadGamesStopsWithTheReason) {
    HeadlessRunner::Report missing =
        HeadlessRunner(RunOptions(1, {"GameScene_NotMadeYet"})).Run(nullptr);
    EXPECT_FALSE(missing.Finished());
    EXPECT_EQ(missing.End, "scene \"GameScene_NotMadeYet\" failed to load");

    HeadlessRunner::Report tooLong = HeadlessRunner(RunOptions(1, {}, 23)).Run(nullptr);
    EXPECT_FALSE(tooLong.Finished());
    // Only the option's name is looked for, so the rest of the message can be reworded freely.
    EXPECT_NE(tooLong.End.find("--games"), std::string::npos);
}

}  // namespace
