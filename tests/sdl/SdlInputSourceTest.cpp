#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "platform/engine/App.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlInputSource.h"

namespace {

// An app whose input comes from an SdlInputSource fed with events pushed through SDL's queue.
// The view is letterboxed: a 1280 x 720 view 40 pixels below the top of a 1280 x 800 output.
struct SdlInputSourceTest : ::testing::Test {
    App app{App::Options{"input", 1}};
    Input& input = Input::Install(app);
    SdlInputSource* source = nullptr;

    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        auto owned = std::make_unique<SdlInputSource>();
        source = owned.get();
        source->SetView({0, 40, 1280, 720}, {1280, 800});
        input.SetSource(std::move(owned));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Pushes the events through SDL's queue to the source, then runs one frame.
    void Frame(std::initializer_list<SDL_Event> events) {
        for (SDL_Event event : events) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            source->HandleEvent(event);
        }
        app.Step(1.0f / 60.0f);
    }

    static SDL_Event Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event MouseButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    }
    static SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }
};

TEST_F(SdlInputSourceTest, KeysMoveTheAxesAndHoldTheJumpButton) {
    Frame({Key(SDLK_RIGHT, true), Key(SDLK_w, true), Key(SDLK_SPACE, true)});
    EXPECT_EQ(input.Axis("Horizontal"), 1.0f);
    EXPECT_EQ(input.Axis("Vertical"), 1.0f);
    EXPECT_TRUE(input.ButtonDown("JumpButton"));
    EXPECT_TRUE(input.KeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(input.KeyDown(KeyCode::W));
    // Left and right together cancel; releasing space releases the jump.
    Frame({Key(SDLK_a, true), Key(SDLK_SPACE, false)});
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.ButtonUp("JumpButton"));
    EXPECT_FALSE(input.Button("JumpButton"));
    Frame({Key(SDLK_RIGHT, false), Key(SDLK_w, false), Key(SDLK_n, true)});
    EXPECT_EQ(input.Axis("Horizontal"), -1.0f);
    EXPECT_EQ(input.Axis("Vertical"), 0.0f);
    EXPECT_TRUE(input.KeyDown(KeyCode::N));
}

TEST_F(SdlInputSourceTest, MouseIsThePointerInViewPoints) {
    Frame({MouseButton(300, 240, true)});
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vector2{300, 200}));
    Frame({MouseButton(310, 250, false)});
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), (Vector2{310, 210}));
}

TEST_F(SdlInputSourceTest, FirstFingerIsThePointerAndTheOnScreenControlsSteerAndJump) {
    EXPECT_FALSE(source->Touch().Visible);
    // A finger in the middle of the output: the pointer.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vector2{640, 360}));
    const SdlInputSource::TouchControls touch = source->Touch();
    EXPECT_TRUE(touch.Visible);
    // A second finger on the stick, pushed right of its centre; a third on the jump button.
    const Vector2 stick = touch.StickCentre + Vector2{touch.StickRadius, 0};
    const Vector2 jump = touch.JumpCentre;
    auto normal = [](Vector2 view) { return Vector2{view.x / 1280.0f, (view.y + 40) / 800.0f}; };
    Frame({Finger(SDL_FINGERDOWN, 8, normal(touch.StickCentre).x, normal(touch.StickCentre).y),
           Finger(SDL_FINGERMOTION, 8, normal(stick).x, normal(stick).y),
           Finger(SDL_FINGERDOWN, 9, normal(jump).x, normal(jump).y)});
    EXPECT_EQ(input.Axis("Horizontal"), 1.0f);
    EXPECT_EQ(input.Axis("Vertical"), 0.0f);
    EXPECT_TRUE(input.ButtonDown("JumpButton"));
    EXPECT_TRUE(input.PointerHeld());  // the other fingers leave the pointer alone
    Frame({Finger(SDL_FINGERUP, 8, normal(stick).x, normal(stick).y),
           Finger(SDL_FINGERUP, 9, normal(jump).x, normal(jump).y),
           Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.ButtonUp("JumpButton"));
    EXPECT_TRUE(input.PointerUp());
}

TEST_F(SdlInputSourceTest, ControllerStickDpadAndAButton) {
    Frame({Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    EXPECT_EQ(input.Axis("Horizontal"), 1.0f);
    EXPECT_EQ(input.Axis("Vertical"), 1.0f);  // stick up is positive
    // Inside the dead zone the stick reads zero; the d-pad still steers.
    Frame({Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0),
           PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)});
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    EXPECT_EQ(input.Axis("Vertical"), -1.0f);
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(input.ButtonDown("JumpButton"));
    EXPECT_TRUE(input.KeyDown(KeyCode::Return));
    // Space and A both hold the jump: it stays held until both let go.
    Frame({Key(SDLK_SPACE, true), PadButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_TRUE(input.Button("JumpButton"));
    EXPECT_FALSE(input.ButtonUp("JumpButton"));
    Frame({Key(SDLK_SPACE, false)});
    EXPECT_TRUE(input.ButtonUp("JumpButton"));
}

// The wheel's notches add up within a frame, a flipped wheel counts the other way, and the
// next frame starts from nothing; the screenshot and paging keys arrive as keys.
TEST_F(SdlInputSourceTest, WheelNotchesAndTheScreenshotAndPagingKeys) {
    auto wheel = [](int y, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    Frame({wheel(1, false), wheel(2, false)});
    EXPECT_EQ(input.ScrollDelta(), 3.0f);
    Frame({wheel(1, true)});
    EXPECT_EQ(input.ScrollDelta(), -1.0f);
    Frame({});
    EXPECT_EQ(input.ScrollDelta(), 0.0f);
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_F12, KeyCode::F12},
                                                    {SDLK_PRINTSCREEN, KeyCode::PrintScreen},
                                                    {SDLK_PAGEUP, KeyCode::PageUp},
                                                    {SDLK_PAGEDOWN, KeyCode::PageDown}};
    for (const auto& [sdl, key] : keys) {
        Frame({Key(sdl, true)});
        EXPECT_TRUE(input.KeyDown(key)) << SDL_GetKeyName(sdl);
        Frame({Key(sdl, false)});
    }
}

TEST_F(SdlInputSourceTest, TypedTextArrives) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "hé", sizeof(e.text.text));
    Frame({e});
    EXPECT_EQ(input.TypedText(), "hé");
}

}  // namespace
