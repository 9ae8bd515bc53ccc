#pragma once

#include <cmath>

// A rotation as a unit quaternion. The 2D engine rotates about z only; this type exists so
// that rotations can travel as remote-call arguments.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation of `degrees` about the z axis.
    static Quaternion FromZ(float degrees) {
        float half = degrees * 3.14159265358979f / 360.0f;
        return {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }
    // The z angle of the rotation in degrees, in (-180, 180].
    float ZDegrees() const { return std::atan2(z, w) * 360.0f / 3.14159265358979f; }
    constexpr bool operator==(const Quaternion&) const = default;
};
