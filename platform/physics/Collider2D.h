#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/RaycastHit2D.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Physics2D;
class Rigidbody2D;
struct ShapeStore;

// Where a collider's shape sits in some frame (a body's, or the world): the shape's centre
// and rotation (radians) in that frame and the absolute scale of the collider's object.
struct ShapeFrame {
    Vector2 Center;
    float Angle = 0.0f;
    Vector2 Scale{1.0f, 1.0f};
};

// Base of the 2D colliders. A collider joins the body of the nearest Rigidbody2D on its object
// or a parent; without one it is static (it gets a static body of its own, which follows its
// Transform when code moves it). The shape is built while the component is enabled, with the
// object's lossy scale at that moment; disabling the component removes it from the world.
// Colliders of one body never touch each other.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

    // A trigger reports contacts (PhysicsCallbacks::OnTriggerEnter2D) but never blocks anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Shape offset from the object's position, in the object's local units.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    // Surface friction and bounciness used in contacts.
    float Friction() const { return _friction; }
    float Bounciness() const { return _bounciness; }

    // World-space bounding box of the shape at the object's current Transform.
    Bounds2D Bounds() const;
    // The Rigidbody2D whose body carries this collider, or nullptr (static or disabled).
    Rigidbody2D* AttachedRigidbody() const;

    // Sweeps this collider's shape from its current place along `direction` over `distance`
    // and writes up to `maxHits` hits, nearest first; returns how many it wrote. Colliders of
    // the same body are ignored, and so are layers that do not collide with this collider's
    // layer. Triggers are reported (test IsTrigger to skip them). Colliders already touching
    // or overlapping at the start are hits at distance 0, unless the sweep moves away from
    // them; a zero direction or distance reports just those. Only an enabled collider casts.
    int Cast(Vector2 direction, float distance, RaycastHit2D* hits, int maxHits) const;
    // The same sweep, returning every hit, nearest first: for callers that must see all that
    // touches (a blast), not the nearest few.
    std::vector<RaycastHit2D> CastAll(Vector2 direction, float distance) const;

    // --- For this module. ---

    // Builds the shape placed by `frame` in `store`; the shape lives as long as `store`.
    virtual const b2Shape& CreateShape(const ShapeFrame& frame, ShapeStore& store) const = 0;
    // The bounding box of the true shape CreateShape would build for `frame` (without Box2D's
    // polygon skin), to the bit, computed without building it.
    virtual Bounds2D ShapeBounds(const ShapeFrame& frame) const = 0;
    // The shape placed in world space at the object's current Transform, built in `store`.
    const b2Shape& WorldShape(ShapeStore& store) const;
    b2Fixture* Fixture() const { return _fixture; }
    // Removes the shape from the world and puts it back (after a change of its parameters).
    void Rebuild();
    // Called when the body carrying the shape is destroyed under it.
    void ForgetFixture();

private:
    void CreateFixture();
    void DestroyFixture();

    bool _isTrigger = false;
    Vector2 _offset;
    float _friction = 0.4f;
    float _bounciness = 0.0f;

    b2Fixture* _fixture = nullptr;
    b2Body* _ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    BodyLink _ownLink;
    Rigidbody2D* _rigidbody = nullptr;
};
