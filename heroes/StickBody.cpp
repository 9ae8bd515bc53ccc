#include "heroes/StickBody.h"

#include <algorithm>

#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiEvents.h"

StickBody::StickBody(ScriptedInput& input, PlatformerPlayerController& driver)
    : _input(&input), _driver(&driver), _scene(&driver.GetScene()) {}

void StickBody::SetStick(Vector2 stick) {
    const PlatformerPlayerController* driver = _driver.Get();
    if (driver != nullptr && driver->Inversed()) {
        stick = -stick;  // the scene reverses the stick: push the other way
    }
    _input->SetAxis(PlatformerPlayerController::HorizontalAxis, std::clamp(stick.x, -1.0f, 1.0f));
    _input->SetAxis(PlatformerPlayerController::VerticalAxis, std::clamp(stick.y, -1.0f, 1.0f));
}

void StickBody::MovePhysics(Vector3 moveVector) {
    // The input driver moves the hero by the stick times the step time.
    SetStick(moveVector.XY() * (1.0f / Time::FixedDeltaTime()));
}

void StickBody::Jump(float) {
    // The scene's input driver jumps with its own multiplier: a person has one jump button.
    _input->TapButton(PlatformerPlayerController::JumpButton);
}

void StickBody::Move(Vector2) {
    TapScreen(*_scene, *_input);
}

void StickBody::StopMove() {
    SetStick(Vector2::Zero());
}

bool StickBody::CanJump() const {
    const PlatformerPlayerController* driver = _driver.Get();
    const CharacterMoveController* hero =
        driver != nullptr ? driver->MoveController.Get() : nullptr;
    return hero != nullptr && hero->CanJump();
}

float StickBody::Latency() const {
    // Asked in a physics step, the clock's delta is the step's: the frame's own is the unscaled
    // one, scaled.
    const float frame = Time::UnscaledDeltaTime() * Time::TimeScale();
    return 1.5f * frame + 0.5f * Time::FixedDeltaTime();
}

Scene& StickBody::GetScene() const {
    return *_scene;
}

void StickBody::TapScreen(const Scene& scene, ScriptedInput& input) {
    const Vector2 size = Screen::Of(scene.GetApp()).Size();
    // Try a few spots from the middle outwards; the first one free of UI takes the tap.
    for (Vector2 spot :
         {Vector2{0.5f, 0.5f}, Vector2{0.25f, 0.6f}, Vector2{0.75f, 0.6f}, Vector2{0.5f, 0.8f}}) {
        const Vector2 at{size.x * spot.x, size.y * spot.y};
        if (UiEvents::Raycast(scene, at) == nullptr) {
            input.Click(at);
            return;
        }
    }
}
