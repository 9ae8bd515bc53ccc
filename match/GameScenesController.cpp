/*
 * Draws mini-game scene names at random without repeats, from a list held in the running app's
 * state. Reset fills that list with a copy of the fixed names and each draw takes at least one
 * out, so Reset has to run before the first draw of a match. An empty list makes a draw log an
 * error and return "".
 */
#include "match/GameScenesController.h"

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* FootballScene = "GameScene_Football";

struct DrawList {
    std::vector<std::string> ScenesNotPlayed;
};

}  // namespace

const std::vector<std::string>& GameScenesController::AllScenes() {
    static const std::vector<std::string> scenes = {
        "GameScene_Arrows",
        "GameScene_CollectStars",
        "GameScene_CollectStarsJumping",
        "GameScene_GhostRun",
        "GameScene_CollectApples",
        "GameScene_RunAndJump",
        "GameScene_AvoidBombs",
        "GameScene_AvoidLightning",
        "GameScene_ClickRaceShort",
        "GameScene_JumpUp",
        "GameScene_InverseRun",
        "GameScene_FallingBlocks",
        "GameScene_Football",
        "GameScene_AvoidPlayerWithHummer",
        "GameScene_JumpRightSide",
        "GameScene_FireRun",
        "GameScene_LabirintRun",
        "GameScene_MathClass",
        "GameScene_Rockets",
        "GameScene_IceRun",
        "GameScene_CountingStars",
        "GameScene_Airplanes",
        "GameScene_RunAwayFromTank",
    };
    return scenes;
}

std::vector<std::string>& GameScenesController::ScenesNotPlayed() {
    return App::Require().State<DrawList>().ScenesNotPlayed;
}

void GameScenesController::Reset() {
    ScenesNotPlayed() = AllScenes();
}

std::string GameScenesController::GetNextGameNameAndRemoveFromList(int playersCount) {
    std::vector<std::string>& scenes = ScenesNotPlayed();
    Random& random = App::Require().GetRandom();
    while (!scenes.empty()) {
        auto index = static_cast<size_t>(random.NextInt(0, static_cast<int32_t>(scenes.size())));
        // The name is moved out first, since the erase shifts later entries into this slot and the
        // index then points at another scene.
        std::string name = std::move(scenes[index]);
        scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(index));
        // Football drawn for three players is already erased here, so the loop draws again from
        // what is left: with football and arrows remaining it returns arrows, whichever index
        // comes up. Such a room therefore has 22 games rather than 23.
        if (playersCount != 3 || name != FootballScene) {
            return name;
        }
    }
    Log::Error(
        "GameScenesController: every mini-game of the match was played; call Reset() "
        "at match start and keep matches to at most 22 games");
    return "";
}
