#pragma once

#include <vector>

#include "minigames/ObjectsSpawner.h"

class TwoStatesSpawnPoint;

// Tells points of its list to play their effect, never a point that the previous call used.
// Creates no object itself.
class ObjectsSpawnerTwoStatesPoints : public ObjectsSpawner {
public:
    void Fields(FieldVisitor& fields) override;
    // Tells the call's points to spawn; always returns nullptr.
    GameObject* Spawn() override;

private:
    std::vector<Ref<TwoStatesSpawnPoint>> _points;
    std::vector<Ref<TwoStatesSpawnPoint>> _lastPointsSpawned;
};
