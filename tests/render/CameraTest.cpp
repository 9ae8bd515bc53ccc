/*
 * Checks which camera counts as the main one and how points map between screen and world, also
 * with no camera in the scene or with sizes that are refused. The expected numbers rest on one
 * rule: the screen's height spans 11 world units, 5.5 to each side of the camera, and the width
 * follows from the aspect ratio.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/Screen.h"
#include "tests/support/LogCapture.h"

namespace {

struct CameraTest : ::testing::Test {
    App app{App::Options{"camera", 1}};
    App::Scope scope{app};
    // The tag is set before the Camera is added, so the component never exists on an object with
    // the wrong tag.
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
    // A disabled camera does not count even when tagged, so the choice falls back to the enabled
    // untagged one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, ScreenAndWorldConvertBothWays) {
    Screen::Of(app).Resize({1280, 720});
    Camera& camera = Make("Main Camera", "MainCamera");
    camera.GetTransform().SetPosition({3, -1, -10});
    // 11 world units fill 720 points; world y up is screen y down.
    Vector2 screen = camera.WorldToScreen({3.0f + 5.5f, -1.0f + 5.5f, 0});
    // 5.5 units right of the camera is 5.5 * 720 / 11 = 360 points from the centre at 640.
    EXPECT_NEAR(screen.x, 640.0f + 360.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 0.0f, 1e-3f);
    Vector2 world = camera.ScreenToWorld(screen);
    EXPECT_NEAR(world.x, 8.5f, 1e-4f);
    EXPECT_NEAR(world.y, 4.5f, 1e-4f);
}

TEST_F(CameraTest, WorldViewGoesThroughTheMainCameraElseADefaultView) {
    CameraView& view = CameraView::Install(app);
    EXPECT_EQ(app.Find<WorldView>(), &view);
    LogCapture log;
    // No camera: a default view centred on the origin, said once.
    Vector2 corner = view.ScreenToWorld({0, 0});
    // The screen's origin is its top left corner, hence negative x and positive y; half the width
    // is about 9.78 units.
    EXPECT_NEAR(corner.x, -5.5f * 1920.0f / 1080.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 5.5f, 1e-4f);
    view.ScreenToWorld({0, 0});
    EXPECT_THAT(log.Errors(), ErrorsAre({"in a scene without a camera"}));
    // The view was installed before this camera existed, so it has to find the main camera when
    // asked.
    Make("Main Camera", "MainCamera").GetTransform().SetPosition({10, 2, -10});
    Vector2 centre = view.ScreenToWorld({960, 540});
    EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-4f);
    corner = view.ScreenToWorld({0, 0});
    EXPECT_NEAR(corner.x, 10.0f - 5.5f * 1920.0f / 1080.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 2.0f + 5.5f, 1e-4f);
}

TEST_F(CameraTest, BadSizesAreRefused) {
    Camera& camera = Make("Main Camera", "MainCamera");
    camera.SetOrthographicSize(0.0f);
    EXPECT_EQ(camera.OrthographicSize(), Camera::DefaultSize);
    // One bad dimension refuses the whole size: the valid 100 is not taken either.
    Screen::Of(app).Resize({-5, 100});
    EXPECT_EQ(Screen::Of(app).Size(), Vector2(1920, 1080));
}

}  // namespace
