/*
 * Keeps one Box2D fixture in the world for as long as the component is enabled, on the body of the
 * nearest Rigidbody2D or else on a static body it owns. A non-null _fixture is the sign that the
 * collider is in the world, and creation, removal, rebuilding and casting all test it first.
 * Bounds and casts do not read the fixture's geometry; they place the shape afresh from the
 * current Transform.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeCast.h"
#include "platform/physics/ShapeStore.h"

namespace {

constexpr float RadiansPerDegree = b2_pi / 180.0f;

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The shape's place relative to `owner` (the Transform of the body carrying it), or in world
// space when `owner` is null.
ShapeFrame FrameOf(const Transform& transform, Vector2 offset, const Transform* owner) {
    Vector3 scale = transform.LossyScale();
    ShapeFrame frame;
    frame.Scale = {std::abs(scale.x), std::abs(scale.y)};
    frame.Center = transform.TransformPoint(offset);
    frame.Angle = transform.Rotation() * RadiansPerDegree;
    // Undoes the owner's position, then its rotation. With the owner at (10, 0) turned 90 degrees,
    // a world centre of (10, 2) becomes (0, 2) and then (2, 0). Scale stays as it is, since a body
    // has none.
    if (owner != nullptr) {
        float ownerAngle = owner->Rotation() * RadiansPerDegree;
        frame.Center = Rotate(frame.Center - owner->Position().XY(), -ownerAngle);
        frame.Angle -= ownerAngle;
    }
    return frame;
}

// Box2D updates no contact between two bodies at rest, so a trigger that appears over a body
// asleep would never report it: the trigger's new fixture wakes the bodies it may overlap.
void WakeBodiesUnder(b2World& world, b2Fixture& fixture) {
    struct Wake : b2QueryCallback {
        bool ReportFixture(b2Fixture* other) override {
            b2Body* body = other->GetBody();
            if (body != Own && body->GetType() != b2_staticBody) {
                body->SetAwake(true);
            }
            // Returning true keeps the query going, so that it reaches the remaining fixtures in
            // the box too.
            return true;
        }
        b2Body* Own = nullptr;
    } wake;
    wake.Own = fixture.GetBody();
    const b2Shape& shape = *fixture.GetShape();
    for (int32 child = 0; child < shape.GetChildCount(); ++child) {
        b2AABB bounds;
        shape.ComputeAABB(&bounds, wake.Own->GetTransform(), child);
        world.QueryAABB(&wake, bounds);
    }
}

}  // namespace

// The fixture's user data points at this object, so it must not outlive it. After OnDisable this
// finds no fixture and does nothing.
Collider2D::~Collider2D() {
    DestroyFixture();
}

void Collider2D::Fields(FieldVisitor& fields) {
    fields("_isTrigger", _isTrigger);
    fields("_offset", _offset);
    fields("_friction", _friction);
    fields("_bounciness", _bounciness);
}

void Collider2D::OnEnable() {
    CreateFixture();
}

void Collider2D::OnDisable() {
    DestroyFixture();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (_fixture != nullptr) {
        Physics2D::WorldChanged();
        _fixture->SetSensor(isTrigger);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    // The offset is baked into the shape's geometry, so a live fixture must be replaced; while
    // disabled, only the field changes and the next enable uses it.
    Rebuild();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return _rigidbody;
}

const b2Shape& Collider2D::WorldShape(ShapeStore& store) const {
    return CreateShape(FrameOf(GetTransform(), _offset, nullptr), store);
}

Bounds2D Collider2D::Bounds() const {
    return ShapeBounds(FrameOf(GetTransform(), _offset, nullptr));
}

int Collider2D::Cast(Vector2 direction, float distance, RaycastHit2D* hits, int maxHits) const {
    if (_fixture == nullptr) {
        return 0;
    }
    if (hits == nullptr && maxHits > 0) {
        Contract::Broken("Collider2D::Cast on \"{}\": no hit buffer given", GetGameObject().Name());
        return 0;
    }
    const std::vector<RaycastHit2D> found = CastAll(direction, distance);
    // The inner max keeps the clamp's bounds in order: with 5 hits found, maxHits 3 copies 3, and
    // maxHits -1 copies none.
    const int count = std::clamp(static_cast<int>(found.size()), 0, std::max(maxHits, 0));
    std::copy_n(found.begin(), count, hits);
    return count;
}

std::vector<RaycastHit2D> Collider2D::CastAll(Vector2 direction, float distance) const {
    if (_fixture == nullptr) {
        return {};
    }
    // Not checked for null: a fixture exists only if CreateFixture found the physics world.
    Physics2D* physics = Physics2D::Of(GetApp());
    distance = std::min(distance, PhysicsSettings::MaxQueryDistance);
    // A negative or NaN distance fails the comparison and becomes a zero sweep, which reports only
    // what is already touched.
    Vector2 translation = distance > 0.0f ? direction.Normalized() * distance : Vector2::Zero();
    const b2Body* ownBody = _fixture->GetBody();
    int layer = GetGameObject().Layer();
    const PhysicsSettings& settings = physics->Settings();
    auto accept = [ownBody, layer, &settings](b2Fixture& fixture) {
        auto* other = reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
        return fixture.GetBody() != ownBody &&
               settings.Collides(layer, other->GetGameObject().Layer());
    };
    ShapeStore store;
    return ShapeCast::CastAll(physics->World(), WorldShape(store),
                              b2Vec2(translation.x, translation.y), accept);
}

void Collider2D::Rebuild() {
    if (_fixture != nullptr) {
        // Creation looks up the nearest Rigidbody2D again, and the old one sees a Detach before
        // any new Attach.
        DestroyFixture();
        CreateFixture();
    }
}

// Box2D frees a body's fixtures along with the body, so the pointers are only dropped here; going
// through DestroyFixture would use freed memory.
void Collider2D::ForgetFixture() {
    _fixture = nullptr;
    _rigidbody = nullptr;
}

void Collider2D::CreateFixture() {
    if (_fixture != nullptr) {
        return;
    }
    Physics2D* physics = Physics2D::Of(GetApp());
    if (physics == nullptr) {
        Contract::Broken(
            "Collider2D on \"{}\": app \"{}\" has no physics world; call Physics2D::Install(app) "
            "at start-up",
            GetGameObject().Name(), GetApp().Name());
        return;
    }
    Rigidbody2D* rigidbody = GetGameObject().GetComponentInParent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rigidbody != nullptr) {
        body = rigidbody->AcquireBody();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // The body's user data keeps the address of this link, and each physics step reads its
        // Owner, so the link is a member and not a local.
        _ownLink.Owner = &GetTransform();
        _ownBody = physics->CreateBody(def, _ownLink);
        body = _ownBody;
    }
    if (body == nullptr) {
        return;
    }
    // For a static collider the owner is its own Transform, so the frame's angle comes out as 0
    // and the body alone carries the rotation.
    const Transform* owner = rigidbody != nullptr ? &rigidbody->GetTransform() : &GetTransform();
    // A local store is enough, because Box2D clones the shape when it creates the fixture.
    ShapeStore store;
    b2FixtureDef def;
    def.shape = &CreateShape(FrameOf(GetTransform(), _offset, owner), store);
    def.density = 1.0f;
    def.friction = _friction;
    def.restitution = _bounciness;
    def.isSensor = _isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _fixture = body->CreateFixture(&def);
    Physics2D::WorldChanged();
    if (_isTrigger) {
        WakeBodiesUnder(physics->World(), *_fixture);
    }
    if (rigidbody != nullptr) {
        _rigidbody = rigidbody;
        rigidbody->Attach(*this);
    }
}

void Collider2D::DestroyFixture() {
    if (_fixture == nullptr) {
        return;
    }
    Physics2D::WorldChanged();
    // Destroying the own body takes its fixture with it; a Rigidbody2D's body stays and loses just
    // this fixture.
    if (_ownBody != nullptr) {
        _ownBody->GetWorld()->DestroyBody(_ownBody);
        _ownBody = nullptr;
    } else {
        _fixture->GetBody()->DestroyFixture(_fixture);
    }
    _fixture = nullptr;
    if (_rigidbody != nullptr) {
        // Both members are cleared before Detach runs, so a call back into this collider finds it
        // already out of the world.
        Rigidbody2D* rigidbody = _rigidbody;
        _rigidbody = nullptr;
        rigidbody->Detach(*this);
    }
}
