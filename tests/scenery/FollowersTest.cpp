/*
 * Checks scenery components that derive their position or rotation from something else that moves:
 * a scene mover, the hero, the camera or their own last step. Each test builds its objects in one
 * offline app, sets private fields by name, runs whole frames and compares transforms. The tables
 * of steps are sequences, not separate cases: a row starts from where the row before it left the
 * objects, so reordering rows changes the expected values.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/service/LoopbackNetwork.h"
#include "platform/render/Camera.h"
#include "scenery/AutoRotateByMoveDirection2D.h"
#include "scenery/InfiniteBackground.h"
#include "scenery/SceneMover.h"
#include "scenery/SyncWithPlayer.h"
#include "scenery/SyncWithScenePosition.h"
#include "tests/support/FieldSetter.h"

namespace {

constexpr float FollowFrame = 1.0f / 30.0f;

// One offline app (a network client that never connects) whose scene is built by each test.
class FollowersTest : public ::testing::Test {
protected:
    // Runs after all members are built. The network is declared before the app, so it also
    // outlives the app and the client installed there.
    FollowersTest() { NetworkClient::Install(_app, _network.CreateClient()); }

    GameObject& Create(const std::string& name, Vector3 position) {
        GameObject& object = _app.GetScene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            _app.Step(FollowFrame);
        }
    }

    LoopbackNetwork _network;
    App _app{App::Options{"followers", 1}};
    App::Scope _scope{_app};
};

TEST_F(FollowersTest, SceneFollowerKeepsItsOffsetFromTheMover) {
    struct Case {
        bool SyncX, SyncY, FlipX;
        float ExpectedZ;  // for a start of (-9, 2, 5)
    };
    // The mover starts at the origin, so its later position is also the distance it has moved, and
    // the checks can add it straight to a follower's start.
    GameObject& moverObject = Create("SceneMover", {0, 0, 0});
    SceneMover& mover = moverObject.AddComponent<SceneMover>();
    SetField(mover, "_direction", {1, 0.5f, 0});
    SetField(mover, "_speed", 3);
    // In the cases that follow x the follower ends at z 0; the one that follows only y keeps its
    // starting z of 5.
    const Case cases[] = {
        {true, true, false, 0},
        {true, false, false, 0},
        {true, false, true, 0},
        {false, true, false, 5},
    };
    std::vector<SyncWithScenePosition*> followers;
    for (const Case& c : cases) {
        auto& follower = Create("Killzone", {-9, 2, 5}).AddComponent<SyncWithScenePosition>();
        follower.SyncX = c.SyncX;
        follower.SyncY = c.SyncY;
        follower.FlipX = c.FlipX;
        followers.push_back(&follower);
    }
    mover.StartMoving();
    // 60 frames of 1/30 s make two seconds of movement.
    Run(60);
    const Vector3 m = moverObject.GetTransform().Position();
    // Guards the comparisons below, which would prove little if the mover had hardly moved.
    ASSERT_GT(m.x, 5.0f);
    for (size_t i = 0; i < followers.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const Vector3 p = followers[i]->GetTransform().Position();
        // With the mover at x = 6, for example, a plain follower stands at -9 + 6 = -3 and a
        // flipped one at -9 - 6 = -15.
        EXPECT_FLOAT_EQ(p.x, c.SyncX ? (c.FlipX ? -9 - m.x : -9 + m.x) : -9.0f);
        EXPECT_FLOAT_EQ(p.y, c.SyncY ? 2 + m.y : 2.0f);
        EXPECT_FLOAT_EQ(p.z, c.ExpectedZ);
    }
}

TEST_F(FollowersTest, CameraFollowerKeepsTheHeroInsideItsDeadZoneAndArea) {
    GameObject& hero = Create("Hero", {0, 0, 0});
    GameObject& camera = Create("Main Camera", {0, 0, -10});
    SyncWithPlayer& follower = camera.AddComponent<SyncWithPlayer>();
    SetField(follower, "_syncX", true);
    SetField(follower, "_syncY", true);
    SetField(follower, "_areaLimit", {{"minX", -100}, {"maxX", 20}, {"minY", -100}, {"maxY", 100}});
    follower.SetPlayer(hero.GetTransform());
    // Handing the hero to the follower is also expected to leave it on layer 6.
    EXPECT_EQ(hero.Layer(), 6);
    struct Step {
        Vector2 Hero;
        Vector3 Camera;
    };
    // The padding is 3 on x and 1 on y: a hero at (5, 3) pulls the camera to (2, 2). In the last
    // row 40 - 3 = 37 is cut to maxX 20, while y would be 2 - 1 = 1, which lies behind the camera,
    // so it stays at 2.
    const Step steps[] = {
        {{2, 0.5f}, {0, 0, -10}},  // inside the dead zone
        {{5, 3}, {2, 2, -10}},     // kept at the padding distance
        {{-4, -3}, {2, 2, -10}},   // never back
        {{40, 2}, {20, 2, -10}},   // clamped to the area
    };
    for (const Step& s : steps) {
        hero.GetTransform().SetPosition(s.Hero);
        Run(1);
        EXPECT_EQ(camera.GetTransform().Position(), s.Camera) << s.Hero.x << "," << s.Hero.y;
    }
}

TEST_F(FollowersTest, BackgroundPartLeapfrogsOnlyWhenTheCameraPassedEveryPart) {
    GameObject& camera = Create("Main Camera", {0, 0, -10});
    camera.AddComponent<Camera>();
    GameObject& a = Create("A", {-5, 1, 2});
    GameObject& b = Create("B", {5, 1, 2});
    auto& row = Create("Background", {0, 0, 0}).AddComponent<InfiniteBackground>();
    SetField(row, "_partSize", 10);
    // The parts are given by the names of the two objects created above.
    SetField(row, "_parts", {"A", "B"});
    struct Step {
        float CameraX;
        float AX, BX;
    };
    // A part moves to the rightmost part's x plus the part size: A goes from -5 to 5 + 10 = 15,
    // then B from 5 to 15 + 10 = 25. The repeated camera position shows that a part which has just
    // jumped does not jump again.
    const Step steps[] = {
        {0, -5, 5},    // B still ahead of the camera
        {6, 15, 5},    // both passed: the leftmost goes beyond the rightmost
        {6, 15, 5},    // A ahead again
        {15, 15, 25},  // level counts as passed
    };
    for (const Step& s : steps) {
        camera.GetTransform().SetPosition({s.CameraX, 0, -10});
        Run(1);
        EXPECT_FLOAT_EQ(a.GetTransform().Position().x, s.AX) << s.CameraX;
        EXPECT_FLOAT_EQ(b.GetTransform().Position().x, s.BX) << s.CameraX;
    }
    // Only x changes in a jump; height and depth stay as they were placed.
    EXPECT_EQ(a.GetTransform().Position(), Vector3(15, 1, 2));
}

TEST_F(FollowersTest, AutoRotationPointsUpAlongTheMoveAndKeepsItWhenStill) {
    struct Case {
        Vector2 Move;
        float Angle;
    };
    // Angles are in degrees, counterclockwise from up, so left is 90 and right is -90. Straight
    // down must read 180, since -180 would fail the comparison.
    const Case cases[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{1, 0}, -90}, {{0, -1}, 180}};
    GameObject& arrow = Create("Arrow", {0, 0, 0});
    arrow.AddComponent<AutoRotateByMoveDirection2D>();
    // One frame at the starting position, so that the first move measured is the first case's.
    Run(1);
    for (const Case& c : cases) {
        // The expected angles hold only if the move ignores the arrow's current rotation: turned
        // by 90 degrees, a local step to the right would point up.
        arrow.GetTransform().Translate(Vector3(c.Move));
        Run(1);
        EXPECT_NEAR(arrow.GetTransform().LocalRotation(), c.Angle, 1e-3f) << c.Move.x;
        Run(1);  // standing still keeps the rotation
        EXPECT_NEAR(arrow.GetTransform().LocalRotation(), c.Angle, 1e-3f);
    }
}

}  // namespace
