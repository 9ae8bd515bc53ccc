/*
 * Asks the scene's current route for a target each step and heads there through MoveVector.
 */
#include "heroes/BotMoveLogicRunner.h"

#include "heroes/SceneRoute.h"

void BotMoveLogicRunner::Step(Vector3 currentPosition, BotBody& body) {
    const Vector3 c = currentPosition;
    const Vector3 target = SceneRoute::Current(SceneOf(body)).Pick(c);
    MoveVector(c, DirectionTo(c, target), body);
}
