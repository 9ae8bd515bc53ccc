/*
 * Turns the stored radius and a ShapeFrame into either a Box2D circle or its bounding box, both
 * through RadiusIn so that the two agree; the frame's angle plays no part.
 */
#include "platform/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldVisitor.h"
#include "platform/physics/ShapeStore.h"

void CircleCollider2D::Fields(FieldVisitor& fields) {
    Collider2D::Fields(fields);
    fields("_radius", _radius);
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

float CircleCollider2D::RadiusIn(const ShapeFrame& frame) const {
    // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2,
    // 3) gives 1.5. A zero radius or scale ends at 0.001.
    float scale = std::max(std::abs(frame.Scale.x), std::abs(frame.Scale.y));
    return std::max(std::abs(_radius) * scale, 0.001f);
}

const b2Shape& CircleCollider2D::CreateShape(const ShapeFrame& frame, ShapeStore& store) const {
    b2CircleShape& circle = store.Circle;
    circle.m_p.Set(frame.Center.x, frame.Center.y);
    circle.m_radius = RadiusIn(frame);
    return circle;
}

Bounds2D CircleCollider2D::ShapeBounds(const ShapeFrame& frame) const {
    const float radius = RadiusIn(frame);
    return {{frame.Center.x - radius, frame.Center.y - radius},
            {frame.Center.x + radius, frame.Center.y + radius}};
}
