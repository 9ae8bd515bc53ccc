#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

// Keeps an object at its start position offset by the scene mover's position: on x (mirrored
// with FlipX) and on y. Killzones and screen-edge props use it to stay at a screen edge.
class SyncWithScenePosition : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

    // Follows `transform` (the scene mover's) from now on; nullptr stops following.
    void SetSceneTransform(Transform* transform);

    bool SyncX = true;
    bool SyncY = true;
    bool FlipX = false;

private:
    Vector3 _startPosition;
    Ref<Transform> _trSync;
};
