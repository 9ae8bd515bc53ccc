/*
 * Flaps by giving the hero's body a fixed upward impulse, without a body nothing.
 */
#include "heroes/FlappyBirdMoveController.h"

#include "platform/physics/Rigidbody2D.h"

void FlappyBirdMoveController::Jump(float /*jumpPowerMultipler*/) {
    if (Rigidbody2D* body = Body()) {
        body->AddImpulse({0.0f, DefaultJumpPower});
    }
}
