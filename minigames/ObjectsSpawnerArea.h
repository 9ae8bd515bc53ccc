#pragma once

#include "minigames/ObjectsSpawner.h"
#include "platform/engine/Vector2.h"

// Spawns inside a rectangle around the spawner, each object at most a set step per axis from
// the previous one, so that objects wander instead of jumping across the field.
class ObjectsSpawnerArea : public ObjectsSpawner {
public:
    void Fields(FieldVisitor& fields) override;
    // Creates `_objectsCountToSpawnAtOnce` objects (none for a count of 0 or less) and returns
    // the last. Where the previous object lies more than a step outside the rectangle, the
    // bounds cross and the draw falls between them, so objects walk back by a step at most.
    GameObject* Spawn() override;

private:
    Vector2 _startSpawnPosition;
    Vector2 _endSpawnPosition;
    Vector2 _maxDistanceBetweenPreviousObjects{999.0f, 999.0f};
    Vector3 _previosSpawnPosition;
};
