/*
 * Checks where elements end up on the canvas and on the screen for several window sizes, and that
 * hit testing uses the same scale. Positions run from the top-left corner with y downwards, and a
 * box is given by its smallest corner and its size.
 */
#include "platform/render/Screen.h"
#include "tests/ui/UiFixture.h"

namespace {

using LayoutTest = UiFixture;

void ExpectBox(const UiBox& box, Vector2 min, Vector2 size) {
    EXPECT_NEAR(box.Min.x, min.x, 1e-3f);
    EXPECT_NEAR(box.Min.y, min.y, 1e-3f);
    EXPECT_NEAR(box.Size.x, size.x, 1e-3f);
    EXPECT_NEAR(box.Size.y, size.y, 1e-3f);
}

TEST_F(LayoutTest, BoxesFollowAnchorsParentsAndTheCanvasScale) {
    App::Scope scope(app);
    Screen::Of(app).Resize({1280, 720});  // canvas scale 2/3, canvas 1920 x 1080 units
    GameObject& panel = Element("Panel", canvas, {0, 0}, {400, 200});
    UiRect& panelRect = *panel.GetComponent<UiRect>();
    panelRect.SetAnchor({1, 1});  // centred on the canvas's bottom-right corner
    // The centre is at (1920, 1080), so half the size is taken off: 1920 - 200 = 1720 and 1080 -
    // 100 = 980.
    ExpectBox(panelRect.CanvasBox(), {1720, 980}, {400, 200});
    ExpectBox(panelRect.ScreenBox(), {1720 * 2 / 3.0f, 980 * 2 / 3.0f},
              {400 * 2 / 3.0f, 400 / 3.0f});

    GameObject& group = app.GetScene().CreateObject("Group", &panel.GetTransform());  // no box
    GameObject& child = Element("Child", &group, {10, 20}, {20, 20});
    // The group is skipped and the panel's corner counts: 1720 + 10 - 10 = 1720 and 980 + 20 - 10
    // = 990.
    ExpectBox(child.GetComponent<UiRect>()->CanvasBox(), {1720, 990}, {20, 20});

    Screen::Of(app).Resize({2560, 1080});  // wider: more canvas to the right
    // The scale is now 1 and the canvas 2560 wide, so the anchored panel moves along: 2560 - 200 =
    // 2360.
    ExpectBox(panelRect.CanvasBox(), {2360, 980}, {400, 200});
}

TEST_F(LayoutTest, ScaledCanvasIsHitInScreenPoints) {
    App::Scope scope(app);
    Screen::Of(app).Resize({960, 540});  // scale 1/2
    // Covers 150..250 on the canvas but 75..125 on the screen, so the button's own canvas centre
    // misses it.
    Element("Button", canvas, {200, 200}, {100, 100});
    EXPECT_NE(UiEvents::Raycast(app.GetScene(), {100, 100}), nullptr);
    EXPECT_EQ(UiEvents::Raycast(app.GetScene(), {200, 200}), nullptr);
}

}  // namespace
