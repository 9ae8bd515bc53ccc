#pragma once

#include <vector>

#include "minigames/ObjectsSpawner.h"

// Spawns at fixed points, never at a point that the previous call used (so with two points and
// one object per call the spawns alternate). Objects are always network-instantiated at the
// point, unparented.
class ObjectsSpawnerPoints : public ObjectsSpawner {
public:
    void Fields(FieldVisitor& fields) override;
    // Creates the call's objects and returns the last. No points: a logged error and nullptr.
    // Exactly one point: one object there, whatever the count, the memory left alone.
    GameObject* Spawn() override;

private:
    GameObject* SpawnPoint(Transform& point);

    std::vector<Ref<Transform>> _points;
    std::vector<Ref<Transform>> _lastPointsSpawned;
};
