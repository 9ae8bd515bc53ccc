#pragma once

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class Scene;

// What a movement strategy drives: the hero's own move controller for a bot, or the stick
// and buttons of the local player for the autopilot. The strategies decide alike in both.
class BotBody {
public:
    virtual ~BotBody() = default;

    // A force for the coming step of (x, y) per unit of the hero's full push; z is ignored.
    virtual void MovePhysics(Vector3 moveVector) = 0;
    // A jump with `jumpPowerMultipler`; the hero's own tests decide whether it happens.
    virtual void Jump(float jumpPowerMultipler) = 0;
    // One direct step of the hero's Speed along `moveVector` (the click race's tap).
    virtual void Move(Vector2 moveVector) = 0;
    // Stops moving for this step.
    virtual void StopMove() = 0;
    // Whether a jump asked for now would happen.
    virtual bool CanJump() const = 0;
    // The scene the hero lives in (for tag searches).
    virtual Scene& GetScene() const = 0;
    // Seconds from asking to the hero acting on it: 0 for a body that acts at once.
    virtual float Latency() const { return 0.0f; }
};
