/*
 * Checks the star counting minigame from its random parts up to a whole round. Three tests draw
 * thousands of samples from the star waits, the quiz question and the star launch, and hold each
 * sample to its limits. The last test plays a round on two simulated clients, from gathering in a
 * room to the final scores, and compares what both clients hold. Scene, score and random calls run
 * inside an App::Scope, which selects the client they act for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "match/Constants.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "minigames/CountingStarsSpawner.h"
#include "minigames/GameController_CountingStars.h"
#include "minigames/StarWaits.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/ui/Button.h"
#include "tests/support/TestRoster.h"

namespace {

// Plays only the waits, with no spawner: one draw stands for one star. Taking the 7 s of flight
// named further down, 11 waits of 0.6 s reach only 6.6 s, so 12 stars are the fewest. The most
// come from four waits of 0.3 s (1.2 s), then quick 0.1 s and slow 0.3 s in turn: 14 pairs reach
// 6.8 s, and two more waits pass 7 s, which makes 34.
TEST(CountingStarsTest, StarCountStaysInRangeAndQuickWaitsFollowTheRules) {
    GameSimulation game;
    App::Scope scope(game.AddClient("master"));
    int fewest = 1000;
    int most = 0;
    for (int round = 0; round < 3000; ++round) {
        StarWaits waits;
        int stars = 0;
        bool lastFast = false;
        do {
            // Read before the draw, because Next() adds to the total and the first-second rule
            // concerns the moment at which the wait begins.
            const float before = waits.Total();
            const float wait = waits.Next();
            ++stars;
            // After Next() the flag describes the wait just drawn. It is needed because 0.3 s fits
            // both ranges, so the length alone can't tell them apart.
            if (waits.PreviousWasFast()) {
                ASSERT_FALSE(lastFast) << "two quick waits in a row";
                ASSERT_GE(before, 1.0f) << "a quick wait in the first second";
                ASSERT_TRUE(wait >= 0.1f && wait <= 0.3f);
            } else {
                ASSERT_TRUE(wait >= 0.3f && wait <= 0.6f);
            }
            lastFast = waits.PreviousWasFast();
        } while (waits.Total() < CountingStarsSpawner::SpawnTime);
        fewest = std::min(fewest, stars);
        most = std::max(most, stars);
    }
    EXPECT_GE(fewest, 12);
    EXPECT_LE(most, 34);
    // Fails if the waits give the same count in each round, which the two limits alone would let
    // through.
    EXPECT_LT(fewest, most);
}

TEST(CountingStarsTest, QuestionHoldsTheCountInARisingRunOfFour) {
    GameSimulation game;
    App::Scope scope(game.AddClient("master"));
    for (int right : {12, 14, 20, 34}) {
        std::map<int, int> buttons;
        for (int i = 0; i < 500; ++i) {
            const QuizTask task = GameController_CountingStars::MakeQuestion(right);
            SCOPED_TRACE(testing::Message() << right << " on " << task.correct_answer);
            ASSERT_EQ(task.data, std::vector<std::string>{"How many stars have you count?"});
            ASSERT_FLOAT_EQ(task.timer, 5.0f);
            // Must stop the test here, since the number, counted from 1, becomes an array index
            // below.
            ASSERT_TRUE(task.correct_answer >= 1 && task.correct_answer <= 4);
            EXPECT_EQ(task.answers[static_cast<size_t>(task.correct_answer - 1)],
                      std::to_string(right));
            for (size_t k = 1; k < 4; ++k) {
                const int step = std::stoi(task.answers[k]) - std::stoi(task.answers[k - 1]);
                EXPECT_TRUE(step == 1 || step == 2) << step;
            }
            // Three steps of at most 2 lie below the right count when it is on the last button: 20
            // there can start the run at 14, as in 14, 16, 18, 20.
            EXPECT_GE(std::stoi(task.answers[0]), right - 6);
            EXPECT_GT(std::stoi(task.answers[0]), 0);
            ++buttons[task.correct_answer];
        }
        // The keys are known to be 1 to 4, so four entries mean that the right answer landed on
        // each button at least once.
        EXPECT_EQ(buttons.size(), 4u);
    }
}

// Measured from the x axis, an angle strictly between -180 and 0 degrees points below the
// horizontal, with -90 straight down; both ends are excluded because they would be level.
TEST(CountingStarsTest, EveryStarFliesDownwards) {
    GameSimulation game;
    App::Scope scope(game.AddClient("master"));
    for (int i = 0; i < 2000; ++i) {
        const CountingStarsSpawner::Launch launch = CountingStarsSpawner::RandomLaunch();
        ASSERT_TRUE(launch.X >= -6.0f && launch.X <= 6.0f);
        ASSERT_TRUE(launch.Y >= 2.5f && launch.Y <= 4.5f);
        ASSERT_TRUE(launch.RotationZ > -180.0f && launch.RotationZ < 0.0f) << launch.RotationZ;
    }
}

// Two humans (seat 1 the master) and two bots play the counting quiz on the loopback service:
// seat 1 presses the right answer, seat 2 a wrong one.
TEST(CountingStarsSimulation, OneQuestionThenTheRoundEndsAlikeOnEveryClient) {
    GameSimulation game;
    std::vector<App*> humans{&game.AddClient("human1"), &game.AddClient("human2")};
    ASSERT_TRUE(game.GatherInRoom(humans, "1234"));
    AssignTestSeats(humans);
    auto quiz = [](App& app) {
        return app.GetScene().FindObjectOfType<GameController_CountingStars>();
    };
    {
        App::Scope scope(*humans[0]);
        GameController::ResetAllPlayersValuesPerWholeGame();
        GameSimulation::ClientOf(*humans[0])
            .CurrentRoom()
            ->SetCustomProperties({{Constants::PlayersList, TestRoster(2, [](int seat, bool) {
                                        return "seat " + std::to_string(seat);
                                    })}});
        // Gives the roster and the reset scores time to reach the second client before the level
        // loads.
        game.Sim().Run(0.2f);
        GameSimulation::ClientOf(*humans[0]).LoadLevel("GameScene_CountingStars");
    }
    game.Sim().Run(0.3f);
    for (App* app : humans) {
        ASSERT_NE(quiz(*app), nullptr);
        App::Scope scope(*app);
        app->GetScene()
            .FindObjectOfType<GameHintPanelController>()
            ->GetGameObject()
            .GetComponentInChildren<Button>()
            ->Press();
    }
    // The stars fly for 7 to 7.6 s after the countdown; then the question comes.
    ASSERT_TRUE(game.Sim().RunUntil(
        [&] {
            return std::all_of(humans.begin(), humans.end(),
                               [&](App* app) { return quiz(*app)->CurrentTask().has_value(); });
        },
        15.0f));
    const int count =
        quiz(*humans[0])->GetScene().FindObjectOfType<CountingStarsSpawner>()->StarsSpawnedCount();
    EXPECT_TRUE(count >= 12 && count <= 34) << count;
    game.Sim().Run(0.2f);
    for (int seat = 1; seat <= 2; ++seat) {
        App& app = *humans[seat - 1];
        const int right = quiz(*humans[0])->CurrentTask()->correct_answer;
        EXPECT_EQ(quiz(app)->CurrentTask()->answers[static_cast<size_t>(right - 1)],
                  std::to_string(count));
        App::Scope scope(app);
        // The wrong button is the next one, wrapping at the end: 3 gives 4 and 4 gives 1, so it
        // never equals the right one.
        EXPECT_TRUE(Autopilot::ClickButtonCalling(app.GetScene(), "AnswerClicked",
                                                  GameSimulation::InputOf(app),
                                                  seat == 1 ? right : right % 4 + 1));
    }
    ASSERT_TRUE(game.Sim().RunUntil(
        [&] {
            return std::none_of(humans.begin(), humans.end(),
                                [&](App* app) { return quiz(*app)->IsGameActive(); });
        },
        6.0f));
    // Leaves time after the stop for the round's scores to be worked out and to arrive on both
    // clients.
    game.Sim().Run(1.5f);
    std::map<int, int> scores;
    for (App* app : humans) {
        App::Scope scope(*app);
        EXPECT_EQ(quiz(*app)->TaskNumber(), 1);
        EXPECT_TRUE(Autopilot::HeroOfSeat(app->GetScene(), 1));
        EXPECT_FALSE(Autopilot::HeroOfSeat(app->GetScene(), 2));
        EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(1), 1);
        EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(2), 0);
        for (int seat = 1; seat <= 4; ++seat) {
            // The master comes first in the list, so its scores are stored before the second
            // client is compared with them. This covers the bots' seats too, whose results are not
            // fixed in advance.
            if (app == humans[0]) {
                scores[seat] = GameServerSystem::GetPlayerGlobalScore(seat);
            } else {
                EXPECT_EQ(GameServerSystem::GetPlayerGlobalScore(seat), scores[seat]) << seat;
            }
        }
    }
    // The right seat ranks above the wrong one.
    EXPECT_GT(scores[1], scores[2]);
}

}  // namespace
