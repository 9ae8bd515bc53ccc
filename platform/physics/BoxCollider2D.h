#pragma once

#include "platform/physics/Collider2D.h"

// An axis-aligned box in the object's local frame (rotated and scaled with the object).
class BoxCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& fields) override;

    // Width and height in the object's local units.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

    // Builds a polygon box for `frame`.
    const b2Shape& CreateShape(const ShapeFrame& frame, ShapeStore& store) const override;
    Bounds2D ShapeBounds(const ShapeFrame& frame) const override;

private:
    // Half the box's width and height in `frame`'s units, never thinner than Box2D accepts.
    Vector2 HalfExtents(const ShapeFrame& frame) const;

    Vector2 _size{1.0f, 1.0f};
};
