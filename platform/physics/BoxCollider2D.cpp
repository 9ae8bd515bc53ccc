#include "platform/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldVisitor.h"
#include "platform/physics/ShapeStore.h"

namespace {
// Box2D refuses degenerate polygons; a box is never thinner than this.
constexpr float MinHalfExtent = 0.001f;
}  // namespace

void BoxCollider2D::Fields(FieldVisitor& fields) {
    Collider2D::Fields(fields);
    fields("_size", _size);
}

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    Rebuild();
}

Vector2 BoxCollider2D::HalfExtents(const ShapeFrame& frame) const {
    return {std::max(std::abs(_size.x * frame.Scale.x) * 0.5f, MinHalfExtent),
            std::max(std::abs(_size.y * frame.Scale.y) * 0.5f, MinHalfExtent)};
}

const b2Shape& BoxCollider2D::CreateShape(const ShapeFrame& frame, ShapeStore& store) const {
    const Vector2 half = HalfExtents(frame);
    store.Polygon.SetAsBox(half.x, half.y, b2Vec2(frame.Center.x, frame.Center.y), frame.Angle);
    return store.Polygon;
}

Bounds2D BoxCollider2D::ShapeBounds(const ShapeFrame& frame) const {
    // The corners placed as SetAsBox places them, then boxed as Box2D boxes a polygon: its skin
    // added and taken off again, so that the result is that of the built shape to the bit.
    const Vector2 half = HalfExtents(frame);
    b2Transform place;
    place.p.Set(frame.Center.x, frame.Center.y);
    place.q.Set(frame.Angle);
    b2Vec2 lower = b2Mul(place, b2Vec2(-half.x, -half.y));
    b2Vec2 upper = lower;
    for (const b2Vec2 corner :
         {b2Vec2(half.x, -half.y), b2Vec2(half.x, half.y), b2Vec2(-half.x, half.y)}) {
        const b2Vec2 placed = b2Mul(place, corner);
        lower = b2Min(lower, placed);
        upper = b2Max(upper, placed);
    }
    constexpr float skin = b2_polygonRadius;
    return {{(lower.x - skin) + skin, (lower.y - skin) + skin},
            {(upper.x + skin) - skin, (upper.y + skin) - skin}};
}
