#pragma once

#include "platform/physics/Collider2D.h"

// A circle; its radius scales with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    void Fields(FieldVisitor& fields) override;

    // Radius in the object's local units.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // Builds a circle for `frame`.
    const b2Shape& CreateShape(const ShapeFrame& frame, ShapeStore& store) const override;
    Bounds2D ShapeBounds(const ShapeFrame& frame) const override;

private:
    // The radius in `frame`'s units, never below what Box2D accepts.
    float RadiusIn(const ShapeFrame& frame) const;

    float _radius = 0.5f;
};
