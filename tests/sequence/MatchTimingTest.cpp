#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "match/GameController.h"
#include "match/Leaderboard.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

bool PlayingMiniGame(App& app) {
    return MatchFixture::SceneOf(app).rfind("GameScene_", 0) == 0;
}

// Three humans (Ann as master, Ben, Cid) some milliseconds (one way) from the room service, in
// the first game of a started match with its leaderboard showing. The parameters are the delay
// and the frame, relative to the last press that moves the room on, at which a test acts.
class ThreeHumansOverDelay : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override {
        _ann = &_match.AddPlayer("Ann");
        _ben = &_match.AddPlayer("Ben");
        _cid = &_match.AddPlayer("Cid");
        _match.CreateRoom(*_ann);
        _match.JoinRoom(*_ben);
        _match.JoinRoom(*_cid);
        _match.StartMatch(*_ann);
        ASSERT_TRUE(_match.RunUntil([&] { return Everyone(PlayingMiniGame); }));
        _match.Run(0.5f);
        _first = MatchFixture::SceneOf(*_ann);
        ASSERT_TRUE(Everyone([&](App& app) { return MatchFixture::SceneOf(app) == _first; }));
    }

    bool Everyone(const std::function<bool(App&)>& test) {
        return test(*_ann) && test(*_ben) && test(*_cid);
    }
    // A press on the leaderboard of `app`, if it still shows the scene `scene`.
    static void Press(App& app, const std::string& scene) {
        if (MatchFixture::SceneOf(app) != scene) {
            return;
        }
        App::Scope scope(app);
        app.GetScene().FindObjectOfType<Leaderboard>()->NextClicked();
    }
    // Both presses of the leaderboard: the match totals, then ready.
    static void PressTwice(App& app, const std::string& scene) {
        Press(app, scene);
        Press(app, scene);
    }
    // Steps frame by frame through the last press, made at frame 0 by `lastPress`, and the
    // frame `offset` relative to it, on which `act` runs.
    void StepAround(App& lastPress, int offset, const std::function<void()>& act) {
        for (int frame = std::min(0, offset); frame <= std::max(0, offset); ++frame) {
            if (frame == 0) {
                Press(lastPress, _first);
            }
            if (frame == offset) {
                act();
            }
            _match.Sim().Sim().Step();
        }
    }

    static int Offset() { return std::get<1>(GetParam()); }

    MatchFixture _match{1, static_cast<float>(std::get<0>(GetParam())) / 1000.0f};
    App* _ann = nullptr;
    App* _ben = nullptr;
    App* _cid = nullptr;
    std::string _first;
};

// A press made on one leaderboard never counts for the next: Ben's extra press, made around the
// moment the room moves on, leaves him not ready in the next game, which waits for him.
TEST_P(ThreeHumansOverDelay, PressOnTheLastLeaderboardDoesNotCountForTheNext) {
    PressTwice(*_ann, _first);
    PressTwice(*_cid, _first);
    Press(*_ben, _first);
    StepAround(*_ben, Offset(), [&] { Press(*_ben, _first); });
    ASSERT_TRUE(_match.RunUntil([&] {
        return Everyone(
            [&](App& app) { return PlayingMiniGame(app) && MatchFixture::SceneOf(app) != _first; });
    }));
    _match.Run(0.5f);
    const std::string second = MatchFixture::SceneOf(*_ann);
    ASSERT_TRUE(Everyone([&](App& app) { return MatchFixture::SceneOf(app) == second; }));

    PressTwice(*_ann, second);
    PressTwice(*_cid, second);
    _match.Run(2.0f);
    EXPECT_TRUE(Everyone([&](App& app) { return MatchFixture::SceneOf(app) == second; }))
        << "the room moved on without Ben";

    PressTwice(*_ben, second);
    EXPECT_TRUE(_match.RunUntil(
        [&] { return Everyone([&](App& app) { return MatchFixture::SceneOf(app) != second; }); }));
}

// A player who leaves around the last press ends the match for everybody: the two others end
// in the main menu, still in the room, with the pop-up that a player left, whatever the timing.
TEST_P(ThreeHumansOverDelay, LeaveAroundTheLastPressEndsTheMatchForEverybody) {
    PressTwice(*_ann, _first);
    PressTwice(*_ben, _first);
    Press(*_cid, _first);
    StepAround(*_cid, Offset(), [&] {
        App::Scope scope(*_ben);
        _ben->GetScene().FindObjectOfType<GameController>()->Leave();
    });
    _match.Run(3.0f);
    for (App* app : {_ann, _cid}) {
        EXPECT_EQ(MatchFixture::SceneOf(*app), "MainMenuScene") << app->Name();
        EXPECT_TRUE(MatchFixture::ClientOf(*app).InRoom()) << app->Name();
        GameObject* popup = app->GetScene().Find("Canvas/Popup/Box");
        EXPECT_TRUE(popup != nullptr && popup->ActiveSelf()) << app->Name() << ": no pop-up";
    }
    EXPECT_FALSE(MatchFixture::ClientOf(*_ben).InRoom());
}

INSTANTIATE_TEST_SUITE_P(DelayAndFrame, ThreeHumansOverDelay,
                         ::testing::Combine(::testing::Values(50, 250), ::testing::Range(-4, 24)),
                         [](const auto& param) {
                             const int frame = std::get<1>(param.param);
                             return std::to_string(std::get<0>(param.param)) + "ms_" +
                                    (frame < 0 ? "Before" + std::to_string(-frame)
                                               : "After" + std::to_string(frame));
                         });

}  // namespace
