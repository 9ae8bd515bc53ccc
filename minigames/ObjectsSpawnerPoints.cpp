/*
 * Turns freshly drawn points into network-created objects; the draw works with
 * `_lastPointsSpawned`, which lasts between calls.
 */
#include "minigames/ObjectsSpawnerPoints.h"

#include "minigames/FreshPointsDraw.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

GameObject* ObjectsSpawnerPoints::Spawn() {
    if (_points.empty()) {
        Log::Error("No points to spawn");
        return nullptr;
    }
    // A lone point skips the draw, since the rule against reusing the last call's points would
    // leave nothing to pick.
    if (_points.size() == 1) {
        Transform* point = _points.front().Get();
        return point != nullptr ? SpawnPoint(*point) : nullptr;
    }
    GameObject* last = nullptr;
    for (Transform* point :
         DrawFreshPoints(_points, _lastPointsSpawned, _objectsCountToSpawnAtOnce)) {
        last = SpawnPoint(*point);
    }
    return last;
}

GameObject* ObjectsSpawnerPoints::SpawnPoint(Transform& point) {
    // Each object gets its own name draw, so one call can mix templates.
    return NetworkCreate(GetObjectName(), point.Position(), Quaternion::Identity());
}

void ObjectsSpawnerPoints::Fields(FieldVisitor& fields) {
    ObjectsSpawner::Fields(fields);
    fields("_points", _points);
}
