/*
 * Finds the outermost parts of the row each frame and moves the leftmost to the far end once no
 * part lies right of the camera. Without a main camera at Start, it does nothing.
 */
#include "scenery/InfiniteBackground.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/render/Camera.h"

void InfiniteBackground::Start() {
    if (Camera* camera = Camera::MainIn(GetScene())) {
        _cameraTransform = &camera->GetTransform();
    }
}

void InfiniteBackground::Update() {
    Transform* camera = _cameraTransform.Get();
    if (camera == nullptr) {
        return;
    }
    const float cameraX = camera->Position().x;
    Transform* leftmost = nullptr;
    Transform* rightmost = nullptr;
    for (const Ref<Transform>& ref : _parts) {
        Transform* part = ref.Get();
        if (part == nullptr) {
            continue;
        }
        const float x = part->Position().x;
        // One part still ahead is enough to leave the row alone.
        if (x > cameraX) {
            return;
        }
        if (leftmost == nullptr || x < leftmost->Position().x) {
            leftmost = part;
        }
        if (rightmost == nullptr || x > rightmost->Position().x) {
            rightmost = part;
        }
    }
    if (leftmost == nullptr) {
        return;
    }
    // Parts at 0, 10 and 20 with size 10 and the camera at 21: the first moves to 30, taking y and
    // z from the last.
    const Vector3 end = rightmost->Position();
    leftmost->SetPosition({end.x + _partSize, end.y, end.z});
}

void InfiniteBackground::Fields(FieldVisitor& fields) {
    fields("_parts", _parts);
    fields("_partSize", _partSize);
}
