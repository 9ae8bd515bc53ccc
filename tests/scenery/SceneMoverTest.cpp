#include <gtest/gtest.h>

#include <cmath>

#include "app/fourfold/GameSimulation.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "scenery/SceneMover.h"
#include "tests/support/FieldSetter.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A master client and one other client in a room, each with the same mover (view id 5) moving
// along +x at speed 1 without growth. The master's mover stands at x = 10.
class SceneMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        _master = &_game.AddClient("master");
        _client = &_game.AddClient("client");
        ASSERT_TRUE(_game.GatherInRoom({_master, _client}, "1234"));
        for (App* app : {_master, _client}) {
            App::Scope scope(*app);
            GameObject& object = app->GetScene().CreateObject("SceneMover");
            object.AddComponent<NetworkIdentity>().SetSceneViewId(5);
            SceneMover& mover = object.AddComponent<SceneMover>();
            SetField(mover, "_direction", {1, 0, 0});
            SetField(mover, "_acceleration", 0);
        }
        Mover(*_master).GetTransform().SetPosition({10, 0, 0});
    }

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        return options;
    }
    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }
    static SceneMover& Mover(App& app) { return *app.GetScene().FindObjectOfType<SceneMover>(); }
    static float X(App& app) { return Mover(app).GetTransform().Position().x; }
    bool RunUntil(const std::function<bool()>& condition) {
        return _game.Sim().RunUntil(condition, 3.0f);
    }

    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _client = nullptr;
};

TEST_F(SceneMoverTest, LaggingClientClosesAQuarterOfTheGapLeadingClientIsNotPulledBack) {
    struct Case {
        float Start;
        float ExpectedAfterFrame;
    };
    const float stepped = 8.0f + Frame;
    const Case cases[] = {
        {8.0f, stepped + (10.0f - stepped) * 0.25f},  // 2 behind: 1.5 behind after the step
        {12.0f, 12.0f + Frame},                       // ahead: only its own step
    };
    SetField(Mover(*_client), "_speed", 3.0f);
    _game.Sim().Run(0.3f);  // the first report arrives; the client's speed is replaced
    EXPECT_FLOAT_EQ(Mover(*_client).GetSpeed(), 1.0f);
    Mover(*_client).StartMoving();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        Mover(*_client).GetTransform().SetPosition({c.Start, 0, 0});
        _client->Step(Frame);
        EXPECT_NEAR(X(*_client), c.ExpectedAfterFrame, 1e-4f);
    }
    Mover(*_client).GetTransform().SetPosition({8.0f, 0, 0});
    for (int i = 0; i < 60; ++i) {
        _client->Step(Frame);
    }
    EXPECT_GT(X(*_client), 10.0f);  // caught up with the report, then on at its own speed
    EXPECT_LT(X(*_client), 10.0f + 60 * Frame);
}

TEST_F(SceneMoverTest, MasterIsNeverCorrectedAndReportsFromOthersOrNotFiniteAreRefused) {
    Mover(*_master).GetTransform().SetPosition({0, 0, 0});
    Mover(*_master).StartMoving();
    _game.Sim().Run(1.0f);
    EXPECT_NEAR(X(*_master), 1.0f, 0.02f);  // speed 1 for a second, no pull to the origin

    {
        App::Scope scope(*_client);
        Mover(*_client).GetComponent<NetworkIdentity>()->RPC("SyncClient", RpcTarget::Others,
                                                             Vector3{50, 0, 0}, 9.0f);
    }
    _game.Sim().Run(0.2f);
    EXPECT_FLOAT_EQ(Mover(*_master).GetSpeed(), 1.0f);

    App::Scope clientScope(*_client);
    Mover(*_client).SyncClient({NAN, 0, 0}, 9.0f);
    Mover(*_client).SyncClient({50, 0, 0}, INFINITY);
    EXPECT_FLOAT_EQ(Mover(*_client).GetSpeed(), 1.0f);
}

}  // namespace
