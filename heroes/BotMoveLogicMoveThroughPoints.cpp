/*
 * Steers through numbered route points, with _currentPoint holding the index last reached. Each
 * step gathers the points, starts a new lap if the highest index has been reached, and then
 * considers only the next two indices, heading for the nearer. Coming within Reached of one
 * records it and stops the body for that step, so the following step aims onward.
 */
#include "heroes/BotMoveLogicMoveThroughPoints.h"

#include <algorithm>

#include "heroes/BotBody.h"
#include "heroes/BotMovePointIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

void BotMoveLogicMoveThroughPoints::Step(Vector3 currentPosition, BotBody& body) {
    constexpr float Reached = 0.6f;
    const Vector3 c = currentPosition;
    struct Point {
        int Index;
        Vector3 Position;
    };
    std::vector<Point> points;
    for (GameObject* object : SceneOf(body).FindGameObjectsWithTag("BotMovePoint")) {
        const BotMovePointIndex* index = object->GetComponent<BotMovePointIndex>();
        if (index == nullptr) {
            Log::Error(
                "BotMoveLogicMoveThroughPoints: route point \"{}\" has no BotMovePointIndex; add "
                "one to every \"BotMovePoint\" of a racing scene",
                object->Name());
            // The point is left out of the route, and the error is logged again on each step.
            continue;
        }
        points.push_back({index->Index, object->GetTransform().Position()});
    }
    int max = 0;
    for (const Point& point : points) {
        max = std::max(max, point.Index);
    }
    // With points 1 to 5, having reached 5 gives 6 > 5 and resets to 0, so 1 and 2 become the
    // candidates. With no points max stays 0, and the target remains the bot's position.
    if (_currentPoint + 1 > max) {
        _currentPoint = 0;  // a new lap
    }

    Vector3 target = c;
    float best = 9999.0f;
    for (const Point& point : points) {
        if (point.Index != _currentPoint + 1 && point.Index != _currentPoint + 2) {
            continue;
        }
        const float distance = (point.Position - c).Magnitude();
        if (distance >= best) {
            continue;
        }
        if (distance < Reached) {
            _currentPoint = point.Index;
            target = c;
            break;
        }
        best = distance;
        target = point.Position;
    }
    MoveVector(c, DirectionTo(c, target), body);
}
