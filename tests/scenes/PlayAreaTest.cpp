#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "heroes/CharacterMoveController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "tests/support/TestRoster.h"

namespace {

constexpr float Frame = 1.0f / 30.0f;

struct Placement {
    const char* Scene;
    const char* Where;
    // The seat whose hero is put there, by the client that owns it: 1 is the master's own, 2
    // the other human's (the master sees it through its copy).
    int Seat;
    Vector2 Position;
    bool Eliminated;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.Scene << " " << placement.Where;
}

// Two humans (the first is the master) and two bots play a round; a hero is put somewhere and
// the master decides whether it is still in play.
class PlayAreaTest : public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        options.Network.Delay = 0.03f;
        _game = std::make_unique<GameSimulation>(options);
        for (int seat = 1; seat <= 2; ++seat) {
            _humans.push_back(&_game->AddClient("human" + std::to_string(seat)));
        }
        ASSERT_TRUE(_game->GatherInRoom(_humans, "1234"));
        AssignTestSeats(_humans);
        App& master = *_humans.front();
        App::Scope scope(master);
        GameController::ResetAllPlayersValuesPerWholeGame();
        master.Find<NetworkClient>()->CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList,
              TestRoster(2, [](int seat, bool) { return "seat " + std::to_string(seat); })}});
        _game->Sim().Run(0.2f);
        master.Find<NetworkClient>()->LoadLevel(GetParam().Scene);
        _game->Sim().Run(0.3f);
        for (App* app : _humans) {
            App::Scope appScope(*app);
            auto* hint = app->GetScene().FindObjectOfType<GameHintPanelController>();
            ASSERT_NE(hint, nullptr);
            hint->GetGameObject().GetComponentInChildren<Button>()->Press();
        }
        ASSERT_TRUE(_game->Sim().RunUntil(
            [&] { return Controller(master) != nullptr && Controller(master)->IsGameActive(); },
            5.0f));
    }

    static GameController* Controller(App& app) {
        return app.GetScene().FindObjectOfType<GameController>();
    }

    std::unique_ptr<GameSimulation> _game;
    std::vector<App*> _humans;
};

TEST_P(PlayAreaTest, AHeroOutOfThePlayAreaIsEliminatedByTheMaster) {
    const Placement& placement = GetParam();
    App& owner = *_humans[static_cast<size_t>(placement.Seat - 1)];
    {
        App::Scope scope(owner);
        GameObject* hero = Autopilot::HeroOfSeat(owner.GetScene(), placement.Seat);
        ASSERT_NE(hero, nullptr);
        auto* body = hero->GetComponent<Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        body->SetPosition(placement.Position);
        body->SetVelocity({});
    }
    _game->Sim().Run(1.5f);
    App& master = *_humans.front();
    bool inPlay = false;
    for (CharacterMoveController* mover :
         master.GetScene().FindObjectsOfType<CharacterMoveController>()) {
        if (mover->GetComponent<OnlinePlayerIdentificator>()->ID() == placement.Seat) {
            inPlay = mover->IsEnabled();
        }
    }
    EXPECT_EQ(!inPlay, placement.Eliminated);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlayAreaTest,
    ::testing::Values(
        // Out over the pit's walls, past the ground's ends: into the void.
        Placement{"GameScene_FallingBlocks", "PastTheLeftWall", 1, {-9.3f, -3.5f}, true},
        Placement{"GameScene_FallingBlocks", "PastTheRightWallRemote", 2, {9.3f, -3.5f}, true},
        // Under the ground, out of sight below the view.
        Placement{"GameScene_RunAwayFromTank", "BelowTheGround", 1, {2.0f, -9.0f}, true},
        Placement{"GameScene_RunAwayFromTank", "BelowTheGroundRemote", 2, {2.0f, -9.0f}, true},
        // On the course, or above the view in a climb: still in play.
        Placement{"GameScene_FallingBlocks", "InThePit", 2, {3.0f, -3.5f}, false},
        Placement{"GameScene_JumpUp", "AboveTheView", 1, {0.0f, 9.0f}, false}),
    [](const auto& param) { return std::string(param.param.Scene) + "_" + param.param.Where; });

}  // namespace
