/*
 * Each frame the master compares the observed transform's position with a stored reference point,
 * spawns once the gap reaches the threshold and then makes the current position the new reference.
 * Awake sets the first reference from this object's own position, even when another transform is
 * observed.
 */
#include "minigames/SpawnCallerByDistance.h"

#include "minigames/ObjectsSpawner.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/net/client/Network.h"
#include "scenery/GameObjectSize.h"

void SpawnCallerByDistance::Awake() {
    if (Network::IsMasterClient()) {
        _previousObjectPosition = GetTransform().Position();
    }
    if (!_transformToObserve) {
        _transformToObserve = &GetTransform();
    }
}

void SpawnCallerByDistance::Update() {
    Transform* observed = _transformToObserve.Get();
    if (observed == nullptr || !Network::IsMasterClient()) {
        return;
    }
    const Vector3 position = observed->Position();
    // The gap is a straight line, not the path travelled: with a distance of 5 and a last size of
    // 2, the spawn comes at 7.
    if ((position - _previousObjectPosition).Magnitude() < _distance + _previousObjectSize) {
        return;
    }
    GameObject* spawned = nullptr;
    if (auto* spawner = GetScene().FindObjectOfType<ObjectsSpawner>()) {
        spawned = spawner->Spawn();
    }
    // The reference moves even when nothing was spawned, so the next try waits for a full distance
    // again.
    _previousObjectPosition = position;
    if (_addGameObjectSizeToDistance && spawned != nullptr) {
        if (auto* size = spawned->GetComponent<GameObjectSize>()) {
            _previousObjectSize = size->Size;
        }
    }
}

void SpawnCallerByDistance::Fields(FieldVisitor& fields) {
    fields("_distance", _distance);
    fields("_addGameObjectSizeToDistance", _addGameObjectSizeToDistance);
    fields("_transformToObserve", _transformToObserve);
}
