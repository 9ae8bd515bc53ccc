/*
 * Compares the object's position with the last one it accepted and, when the step is large enough,
 * turns the object toward that step.
 */
#include "scenery/AutoRotateByMoveDirection2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace {

// Squared distance under which the object counts as standing still (0.00001 squared).
constexpr float StillSquared = 9.9999994e-11f;
constexpr float DegreesPerRadian = 57.29578f;

}  // namespace

void AutoRotateByMoveDirection2D::Start() {
    _previousPosition = GetTransform().Position();
}

float AutoRotateByMoveDirection2D::SignedAngleFromUp(Vector2 d) {
    const Vector2 up = Vector2::Up();
    const float root = std::sqrt(up.SqrMagnitude() * d.SqrMagnitude());
    float angle = 0.0f;
    if (root >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN. For d = (1, 0)
        // the angle is 90 and the cross product -1, giving -90.
        angle = std::acos(std::clamp(Vector2::Dot(up, d) / root, -1.0f, 1.0f)) * DegreesPerRadian;
    }
    return up.x * d.y - up.y * d.x >= 0.0f ? angle : -angle;
}

void AutoRotateByMoveDirection2D::Update() {
    const Vector3 position = GetTransform().Position();
    const Vector3 delta = position - _previousPosition;
    // The previous position is kept here, so tiny steps add up: at 0.000004 per frame the third
    // one passes the threshold.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < StillSquared) {
        return;
    }
    const float angle = SignedAngleFromUp(delta.XY());
    Log::Info("New angle is {}", angle);
    GetTransform().SetLocalRotation(angle);
    _previousPosition = position;
}
