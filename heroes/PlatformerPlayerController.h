#pragma once

#include "heroes/PlayerControlType.h"
#include "match/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CharacterMoveController;

// The local player's input driver, one per mini-game scene. Idle until the round starts;
// then it reads the on-screen input every frame and drives the local hero every physics step
// by the scene's control type.
class PlatformerPlayerController : public Component, public RoundInputDriver {
public:
    static constexpr const char* HorizontalAxis = "Horizontal";
    static constexpr const char* VerticalAxis = "Vertical";
    static constexpr const char* JumpButton = "JumpButton";

    void Update() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& fields) override;

    // Starts reading input (the round controller calls this when the round starts). What the
    // player holds at that moment acts at once: the stick from the next physics step, a held
    // jump button as a jump, a held pointer (the click race) as a tap. The countdown's presses
    // are not lost to a player who holds them into the start.
    void StartGame() override;
    bool IsGameStarted() const { return _isGameStarted; }
    // How the scene's heroes are controlled.
    PlayerControlType ControlType() const { return _controlType; }
    // Whether the stick is read reversed (the inverted run).
    bool Inversed() const { return _inversed; }

    // The local player's hero; set by the spawner.
    Ref<CharacterMoveController> MoveController;
    // The axis values read in the last frame.
    float inputHorizontal = 0.0f;
    float inputVertical = 0.0f;

private:
    // Reads the stick into the inputs and acts on a tap (the click race) or a jump (side view).
    void ReadInput(bool tap, bool jump);

    PlayerControlType _controlType = PlayerControlType::TopDown;
    bool _usePhysics = false;
    float _jumpPowerMultipler = 1.0f;
    bool _inversed = false;
    bool _isGameStarted = false;
};
