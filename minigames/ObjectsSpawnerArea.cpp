/*
 * Places each new object a bounded random step from the last one, inside a rectangle.
 * `_previosSpawnPosition` links the steps: each pass reads it for the bounds and writes it after
 * creation, so the chain runs on across calls.
 */
#include "minigames/ObjectsSpawnerArea.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

GameObject* ObjectsSpawnerArea::Spawn() {
    const Vector3 origin = GetTransform().Position();
    // The rectangle is given relative to the spawner and moves with it, while the remembered
    // position is in world space.
    const Vector2 lower{_startSpawnPosition.x + origin.x, _startSpawnPosition.y + origin.y};
    const Vector2 upper{_endSpawnPosition.x + origin.x, _endSpawnPosition.y + origin.y};
    GameObject* last = nullptr;
    for (int i = 0; i < _objectsCountToSpawnAtOnce; ++i) {
        const Vector3 previous = _previosSpawnPosition;
        // For x, with a rectangle from 8 to 12, a previous 11 and a step of 2, the draw runs from
        // max(8, 9) = 9 to min(12, 13) = 12.
        const Vector2 step = _maxDistanceBetweenPreviousObjects;
        // Random::Range takes its bounds in either order, which the crossed case relies on.
        const float x = Random::Range(std::max(lower.x, previous.x - step.x),
                                      std::min(upper.x, previous.x + step.x));
        const float y = Random::Range(std::max(lower.y, previous.y - step.y),
                                      std::min(upper.y, previous.y + step.y));
        last = CreateObject(GetObjectName(), {x, y, 0.0f}, Quaternion::Identity());
        _previosSpawnPosition = {x, y, 0.0f};
    }
    return last;
}

void ObjectsSpawnerArea::Fields(FieldVisitor& fields) {
    ObjectsSpawner::Fields(fields);
    fields("_startSpawnPosition", _startSpawnPosition);
    fields("_endSpawnPosition", _endSpawnPosition);
    fields("_maxDistanceBetweenPreviousObjects", _maxDistanceBetweenPreviousObjects);
    fields("_previosSpawnPosition", _previosSpawnPosition);
}
