#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

// Settings of a "BotJumpArea" trigger: the jump multiplier and the range of the delay before a
// bot that enters it jumps. An area without settings makes bots jump at once with multiplier 1.
class BotJumpAreaSettings : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // Multiplier passed to the bot's jump.
    float JumpPowerMultipler = 0.0f;
    // Delay range (min, max) in seconds; the delay is drawn in [min, max].
    Vector2 DelayRange;
};
