#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

#include "app/fourfold/GameSimulation.h"
#include "app/fourfold/HeadlessRunner.h"
#include "platform/device/Paths.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

namespace {

// How a field game's round ends: on the 20-second clock, or by eliminations (or finishes of a
// race) within a minute.
enum class RoundEnd { Clock, Eliminations };

struct FieldScene {
    const char* Scene;
    RoundEnd End;
    const char* HintKey;
};

void PrintTo(const FieldScene& scene, std::ostream* out) {
    *out << scene.Scene;
}

class FieldScenesTest : public ::testing::TestWithParam<std::tuple<FieldScene, int>> {};

// The headless match of one field game (the autopilot human and three bots) reaches the result
// scene; the round ends by its own rule in time, somebody scores, and unless the round is a draw
// its winners gain more than its losers.
TEST_P(FieldScenesTest, BotsAndTheAutopilotFinishTheRoundWithSensibleScores) {
    const auto& [scene, seed] = GetParam();
    HeadlessRunner::Options options;
    options.Seed = static_cast<uint64_t>(seed);
    options.Only = {scene.Scene};
    options.Games = 1;
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    ASSERT_EQ(report.End, "ResultScene");
    ASSERT_EQ(report.Rounds.size(), 1u);
    const HeadlessRunner::Round& round = report.Rounds.front();
    if (scene.End == RoundEnd::Clock) {
        EXPECT_NEAR(round.Seconds, 20.0, 0.1);
    } else {
        EXPECT_GT(round.Seconds, 0.0);
        EXPECT_LE(round.Seconds, 60.0);
    }
    // Somebody scored, and unless the round is a draw its winners gain more than its losers.
    const auto byLocal = [](const auto& a, const auto& b) { return a.Local < b.Local; };
    const auto byGain = [](const auto& a, const auto& b) { return a.Last < b.Last; };
    const auto [fewest, most] =
        std::minmax_element(round.Scores.begin(), round.Scores.end(), byLocal);
    EXPECT_GT(most->Local, 0) << "nobody scored";
    if (most->Local > fewest->Local) {
        const auto [least, best] =
            std::minmax_element(round.Scores.begin(), round.Scores.end(), byGain);
        EXPECT_EQ(best->Local, most->Local) << "the most points gain the most";
        EXPECT_GT(best->Last, least->Last) << "the round's winners gain more than its losers";
    }
}

class FieldSceneHintTest : public ::testing::TestWithParam<FieldScene> {};

// The scene's hint line is in every language's table, and the scene shows it in the current
// language.
TEST_P(FieldSceneHintTest, HintIsInEveryLanguage) {
    const FieldScene& scene = GetParam();
    int languages = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(Paths::AssetsFolder() / "localisation")) {
        std::ifstream file(entry.path());
        const nlohmann::json table = nlohmann::json::parse(file);
        EXPECT_TRUE(table.contains(scene.HintKey)) << entry.path().filename();
        ++languages;
    }
    EXPECT_GE(languages, 2);

    GameSimulation game;
    App& app = game.AddClient("viewer");
    App::Scope scope(app);
    ASSERT_TRUE(Localisation::Of(app).SetLanguage("de"));  // the scene's own text is English
    ASSERT_TRUE(app.LoadSceneNow(scene.Scene));
    GameObject* hint = app.GetScene().Find("Canvas/HintPanel/HintText");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Text>()->GetText(), Localisation::Of(app).Get(scene.HintKey));
}

const FieldScene FieldScenes[] = {
    {"GameScene_CollectStars", RoundEnd::Clock, "hint-collect-stars"},
    {"GameScene_AvoidBombs", RoundEnd::Eliminations, "hint-avoid-bombs"},
    {"GameScene_AvoidLightning", RoundEnd::Eliminations, "hint-avoid-lightning"},
    {"GameScene_FallingBlocks", RoundEnd::Eliminations, "hint-falling-blocks"},
    {"GameScene_Rockets", RoundEnd::Eliminations, "hint-rockets"},
    {"GameScene_RunAwayFromTank", RoundEnd::Eliminations, "hint-run-away-from-tank"},
    {"GameScene_Airplanes", RoundEnd::Eliminations, "hint-airplanes"},
    {"GameScene_FireRun", RoundEnd::Eliminations, "hint-fire-run"},
    {"GameScene_JumpUp", RoundEnd::Eliminations, "hint-jump-up"},
    {"GameScene_IceRun", RoundEnd::Eliminations, "hint-ice-run"},
    {"GameScene_CollectApples", RoundEnd::Clock, "hint-collect-apples"},
    {"GameScene_Football", RoundEnd::Clock, "hint-football"},
    {"GameScene_CollectStarsJumping", RoundEnd::Clock, "hint-collect-stars-jumping"},
};

INSTANTIATE_TEST_SUITE_P(Scenes, FieldSceneHintTest, ::testing::ValuesIn(FieldScenes),
                         [](const auto& param) { return std::string(param.param.Scene); });

INSTANTIATE_TEST_SUITE_P(Seeds, FieldScenesTest,
                         ::testing::Combine(::testing::ValuesIn(FieldScenes),
                                            ::testing::Range(1, 21)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).Scene) + "_Seed" +
                                    std::to_string(std::get<1>(param.param));
                         });

}  // namespace
