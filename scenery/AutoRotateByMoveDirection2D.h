#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

// Turns its object about z so that its up direction points where it moved since the last
// frame; an object standing still keeps its rotation.
class AutoRotateByMoveDirection2D : public Component {
public:
    void Start() override;
    void Update() override;

    // The signed angle in degrees from up (0, 1) to `d`; positive when `d` points left.
    static float SignedAngleFromUp(Vector2 d);

private:
    Vector3 _previousPosition;
};
