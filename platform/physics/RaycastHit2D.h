#pragma once

#include "platform/engine/Vector2.h"

class Collider2D;

// One hit of a ray or shape cast. A default hit is "no hit" (Collider is null). The collider
// pointer is valid for the frame in which the query ran; keep its handle to hold on to it.
struct RaycastHit2D {
    Collider2D* Collider = nullptr;
    // Where the ray or cast shape touches the collider's surface, in world units.
    Vector2 Point;
    // The surface normal at Point, pointing back toward the caster.
    Vector2 Normal;
    // Distance travelled from the origin until the hit (0 for a cast that starts in contact).
    float Distance = 0.0f;
    // Distance as a fraction of the query's length, 0..1.
    float Fraction = 0.0f;

    // True when something was hit.
    explicit operator bool() const { return Collider != nullptr; }
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 Min;
    Vector2 Max;

    // The middle of the box.
    Vector2 Center() const { return (Min + Max) * 0.5f; }
    // Width and height.
    Vector2 Size() const { return Max - Min; }
    // Whether the point lies inside or on the box.
    bool Contains(Vector2 p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
    }
};
