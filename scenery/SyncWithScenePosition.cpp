#include "scenery/SyncWithScenePosition.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "scenery/SceneMover.h"

void SyncWithScenePosition::Start() {
    _startPosition = GetTransform().Position();
    if (SceneMover* mover = GetScene().FindObjectOfType<SceneMover>(true)) {
        _trSync = &mover->GetTransform();
    }
}

// The vertical step mirrors the horizontal one without the flip: y is the start y plus the
// mover's y. z is left as the horizontal step made it (0 when SyncX is on).
void SyncWithScenePosition::Update() {
    Transform* sync = _trSync.Get();
    if (sync == nullptr) {
        return;
    }
    const Vector3 mover = sync->Position();
    Vector3 position = GetTransform().Position();
    if (SyncX) {
        position = {FlipX ? _startPosition.x - mover.x : _startPosition.x + mover.x, position.y,
                    0.0f};
    }
    if (SyncY) {
        position.y = _startPosition.y + mover.y;
    }
    GetTransform().SetPosition(position);
}

void SyncWithScenePosition::SetSceneTransform(Transform* transform) {
    _trSync = transform;
}

void SyncWithScenePosition::Fields(FieldVisitor& fields) {
    fields("SyncX", SyncX);
    fields("SyncY", SyncY);
    fields("FlipX", FlipX);
}
