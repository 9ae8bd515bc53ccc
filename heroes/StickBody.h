#pragma once

#include "heroes/BotBody.h"
#include "platform/engine/Ref.h"

class PlatformerPlayerController;
class ScriptedInput;

// A strategy's body made of the local player's controls, as a person plays: a move becomes the
// stick that the scene's input driver reads (the move's length per second, so that a full
// stick is a move of 1 per second; the scene's reversal undone), a jump a tap of "JumpButton"
// and a direct step a tap of the screen. What the hero then does is the input driver's.
class StickBody : public BotBody {
public:
    StickBody(ScriptedInput& input, PlatformerPlayerController& driver);

    void MovePhysics(Vector3 moveVector) override;
    void Jump(float jumpPowerMultipler) override;
    void Move(Vector2 moveVector) override;
    void StopMove() override;
    // Whether the local hero could jump now.
    bool CanJump() const override;
    Scene& GetScene() const override;
    // The input driver reads the controls once a frame, after that frame's physics steps, and
    // the hero acts on them from the next step: a call made in a step waits on average for the
    // rest of its frame (half a frame), the next frame and half a step.
    float Latency() const override;

    // Clicks the screen where no UI element takes the pointer (the click race's tap).
    static void TapScreen(const Scene& scene, ScriptedInput& input);

private:
    void SetStick(Vector2 stick);

    ScriptedInput* _input;
    Ref<PlatformerPlayerController> _driver;
    Scene* _scene;
};
