/*
 * Exposes a jump area's multiplier and delay range to the field visitor.
 */
#include "heroes/BotJumpAreaSettings.h"

#include "platform/engine/FieldVisitor.h"

void BotJumpAreaSettings::Fields(FieldVisitor& fields) {
    fields("JumpPowerMultipler", JumpPowerMultipler);
    fields("DelayRange", DelayRange);
}
