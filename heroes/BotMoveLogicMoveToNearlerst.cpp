/*
 * Lowers Speed a little each step, finds the nearest route point and passes the direction to it on
 * to MoveVector. With no point found the target is the bot's own position, and the zero direction
 * stops the body.
 */
#include "heroes/BotMoveLogicMoveToNearlerst.h"

#include "heroes/BotBody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

void BotMoveLogicMoveToNearlerst::Step(Vector3 currentPosition, BotBody& body) {
    constexpr float SlowDownPerSecond = 0.01f;
    constexpr float CloseEnough = 0.4f;
    // The loss follows game time, not the step count: 10 seconds of steps take 0.1 off, so 0.8
    // becomes 0.7.
    Speed -= Time::FixedDeltaTime() * SlowDownPerSecond;

    const Vector3 c = currentPosition;
    Vector3 target = c;
    float best = 9999.0f;
    SceneOf(body).ForEachWithTag("BotMovePoint", [&](const GameObject& point) {
        const Vector3 q = point.GetTransform().Position();
        const float distance = (q - c).Magnitude();
        if (distance < best) {
            best = distance;
            // A point too close to walk to still wins as the nearest, so a farther one cannot draw
            // the bot away.
            target = distance >= CloseEnough ? q : c;
        }
    });
    MoveVector(c, DirectionTo(c, target), body);
}
