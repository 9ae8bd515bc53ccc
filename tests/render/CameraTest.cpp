#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

struct CameraTest : ::testing::Test {
    App app{App::Options{"camera", 1}};
    App::Scope scope{app};
    Camera& Make(const char* name, const char* tag = "Untagged") {
        GameObject& object = app.GetScene().CreateObject(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = Make("Overlay");
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = Make("Main Camera", "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, ScreenAndWorldConvertBothWays) {
    Screen::Of(app).Resize({1280, 720});
    Camera& camera = Make("Main Camera", "MainCamera");
    camera.GetTransform().SetPosition({3, -1, -10});
    // 11 world units fill 720 points; world y up is screen y down.
    Vector2 screen = camera.WorldToScreen({3.0f + 5.5f, -1.0f + 5.5f, 0});
    EXPECT_NEAR(screen.x, 640.0f + 360.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 0.0f, 1e-3f);
    Vector2 world = camera.ScreenToWorld(screen);
    EXPECT_NEAR(world.x, 8.5f, 1e-4f);
    EXPECT_NEAR(world.y, 4.5f, 1e-4f);
}

TEST_F(CameraTest, BadSizesAreRefused) {
    Camera& camera = Make("Main Camera", "MainCamera");
    camera.SetOrthographicSize(0.0f);
    EXPECT_EQ(camera.OrthographicSize(), Camera::DefaultSize);
    Screen::Of(app).Resize({-5, 100});
    EXPECT_EQ(Screen::Of(app).Size(), Vector2(1920, 1080));
}

}  // namespace
