#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace {

struct PointerRoutingTest : UiFixture {
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    int backClicks = 0;
    int frontClicks = 0;

    // Two buttons overlapping at (150, 150); `front` is the later sibling, so it is on top.
    void SetUp() override {
        UiFixture::SetUp();
        back = &Element("Back", canvas, {100, 100}, {200, 200});
        front = &Element("Front", canvas, {200, 200}, {200, 200});
        back->AddComponent<Button>().OnClick().AddListener([this] { ++backClicks; });
        front->AddComponent<Button>().OnClick().AddListener([this] { ++frontClicks; });
    }
};

TEST_F(PointerRoutingTest, TopmostElementTakesTheClick) {
    Click({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Click({20, 20});  // only the back button is there
    EXPECT_EQ(backClicks, 1);
    Click({1000, 1000});  // nothing there
    EXPECT_EQ(frontClicks + backClicks, 2);
}

TEST_F(PointerRoutingTest, DeeperChildrenAreOnTopAndClicksBubbleToTheirButton) {
    // A child of the back button: on top of its parent, under the later sibling's subtree.
    GameObject& label = Element("Label", back, {60, 60}, {100, 100});
    label.AddComponent<Text>();
    Click({50, 50});  // label and back button only: bubbles from the label to the back button
    EXPECT_EQ(backClicks, 1);
    Click({105, 105});  // label, back and front: the front button's subtree is on top
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);

    int captionClicks = 0;
    App::Scope scope(app);
    Element("Caption", front, {50, 50}, {40, 40}).AddComponent<Button>().OnClick().AddListener([&] {
        ++captionClicks;
    });
    Click({150, 150});  // the nested button is nearer than the one it sits in
    EXPECT_EQ(captionClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

struct FrontState {
    const char* Name;
    std::function<void(GameObject& front)> Apply;
    int FrontClicks;
    int BackClicks;
};

class FrontStateTest : public PointerRoutingTest,
                       public ::testing::WithParamInterface<FrontState> {};

TEST_P(FrontStateTest, DecidesWhichButtonIsClicked) {
    {
        App::Scope scope(app);
        GetParam().Apply(*front);
    }
    Click({150, 150});
    EXPECT_EQ(frontClicks, GetParam().FrontClicks);
    EXPECT_EQ(backClicks, GetParam().BackClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontStateTest,
    ::testing::Values(
        // Swallows the click without acting; nothing below is clicked.
        FrontState{"NonInteractable",
                   [](GameObject& f) { f.GetComponent<Button>()->SetInteractable(false); }, 0, 0},
        // Its image still catches the pointer, but a disabled button does nothing.
        FrontState{"ButtonDisabled",
                   [](GameObject& f) { f.GetComponent<Button>()->SetEnabled(false); }, 0, 0},
        // An inactive object is not there at all.
        FrontState{"ObjectInactive", [](GameObject& f) { f.SetActive(false); }, 0, 1},
        // Without an enabled raycast target the pointer passes through.
        FrontState{"ImageDisabled",
                   [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        FrontState{"NotARaycastTarget",
                   [](GameObject& f) { f.GetComponent<Image>()->SetRaycastTarget(false); }, 0, 1}),
    [](const ::testing::TestParamInfo<FrontState>& param) { return param.param.Name; });

TEST_F(PointerRoutingTest, ReleaseOverAnotherButtonIsNoClick) {
    script.PressPointer({150, 150});
    script.ReleasePointer({20, 20}, 2);
    app.Step(0.02f);
    app.Step(0.02f);
    EXPECT_EQ(frontClicks + backClicks, 0);
}

TEST_F(PointerRoutingTest, HigherCanvasSortingOrderIsOnTop) {
    App::Scope scope(app);
    GameObject& overlay = app.GetScene().CreateObject("Overlay");
    overlay.AddComponent<Canvas>().SetSortingOrder(5);
    int overlayClicks = 0;
    Element("Dialog", &overlay, {150, 150}, {50, 50})
        .AddComponent<Button>()
        .OnClick()
        .AddListener([&] { ++overlayClicks; });
    canvas->GetComponent<Canvas>()->SetSortingOrder(10);
    Click({150, 150});
    EXPECT_EQ(frontClicks, 1);
    canvas->GetComponent<Canvas>()->SetSortingOrder(0);
    Click({150, 150});
    EXPECT_EQ(overlayClicks, 1);
}

}  // namespace
