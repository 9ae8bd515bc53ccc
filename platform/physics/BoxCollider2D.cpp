/*
 * Builds a box collider's polygon from its size and the scale, centre and angle of the frame it is
 * given; a new size rebuilds a live fixture.
 */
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

const b2Shape& BoxCollider2D::CreateShape(const ShapeFrame& frame, ShapeStore& store) const {
    // Box2D takes half extents: size 2 at scale 3 gives 3, and size 0 gives 0.001.
    float hx = std::max(std::abs(_size.x * frame.Scale.x) * 0.5f, MinHalfExtent);
    float hy = std::max(std::abs(_size.y * frame.Scale.y) * 0.5f, MinHalfExtent);
    store.Polygon.SetAsBox(hx, hy, b2Vec2(frame.Center.x, frame.Center.y), frame.Angle);
    return store.Polygon;
}
