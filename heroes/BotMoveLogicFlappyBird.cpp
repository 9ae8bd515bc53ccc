/*
 * Takes a target height from the route points near the bot and flaps when the bot is below it,
 * then skips further steps until the pause has run out.
 */
#include "heroes/BotMoveLogicFlappyBird.h"

#include "heroes/BotBody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

void BotMoveLogicFlappyBird::Step(Vector3 currentPosition, BotBody& body) {
    // The step that uses up the pause returns as well, so the next one is the first that can flap.
    if (_currentDelay > 0.0f) {
        _currentDelay -= Time::FixedDeltaTime();
        return;
    }
    const Vector3 c = currentPosition;
    float targetY = 0.0f;
    float best = 9999.0f;
    SceneOf(body).ForEachWithTag("BotMovePoint", [&](const GameObject& point) {
        const Vector3 q = point.GetTransform().Position();
        // For a bot at x = 5, a point at x = 3 is skipped, while one at 3.5 can still set the
        // height.
        if (q.x - c.x <= -2.0f) {
            return;  // more than 2 units behind
        }
        const float distance = (q - c).Magnitude();
        if (distance < best) {
            best = distance;
            if (distance >= 0.4f) {
                targetY = q.y;
            }
        }
    });
    if (targetY <= c.y) {
        return;
    }
    // The body flaps: a flappy hero's jump works in mid-air.
    body.Jump(1.0f);
    _currentDelay = _maxDelay;
}
