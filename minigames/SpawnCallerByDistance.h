#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

// Calls the scene's spawner on the master client each time the observed transform (the
// caller's own unless the scene names one) has moved `_distance` since the last spawn, plus
// the size of the last spawned object when `_addGameObjectSizeToDistance` is set.
class SpawnCallerByDistance : public Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    float _distance = 0.0f;
    bool _addGameObjectSizeToDistance = false;
    Ref<Transform> _transformToObserve;
    Vector3 _previousObjectPosition;
    float _previousObjectSize = 0.0f;
};
