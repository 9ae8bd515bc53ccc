#pragma once

#include "heroes/CharacterMoveController.h"

// The hero's move controller of the flappy mini-game: a jump is a flap with a fixed impulse,
// in mid-air and while rising alike, without cool-down.
class FlappyBirdMoveController : public CharacterMoveController {
public:
    // Upward impulse of every flap.
    static constexpr float DefaultJumpPower = 60.0f;

    // Applies the impulse (0, DefaultJumpPower); the multiplier is not used.
    void Jump(float jumpPowerMultipler) override;
};
