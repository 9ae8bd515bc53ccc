/*
 * Draws points that the last call left out and triggers each one's own Spawn, with
 * `_lastPointsSpawned` as the memory between calls.
 */
#include "minigames/ObjectsSpawnerTwoStatesPoints.h"

#include "minigames/FreshPointsDraw.h"
#include "minigames/TwoStatesSpawnPoint.h"
#include "platform/engine/FieldVisitor.h"

GameObject* ObjectsSpawnerTwoStatesPoints::Spawn() {
    for (TwoStatesSpawnPoint* point :
         DrawFreshPoints(_points, _lastPointsSpawned, _objectsCountToSpawnAtOnce)) {
        point->Spawn();
    }
    // With no object returned, SpawnCallerByDistance keeps the size it had.
    return nullptr;
}

void ObjectsSpawnerTwoStatesPoints::Fields(FieldVisitor& fields) {
    ObjectsSpawner::Fields(fields);
    fields("_points", _points);
}
