/*
 * Keeps one Box2D body in step with the stored settings. AcquireBody makes the body on first
 * demand, and it takes on whatever the fields hold by then; later setters store their value and
 * push it to the body. Colliders join and leave through Attach and Detach, after which the mass is
 * worked out again. Moves and the rotation lock also go through _link, which the body carries.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

b2BodyType ToBox2D(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Colliders on `object` and its descendants that sit on another body than the nearest
// Rigidbody2D above them says they should, moved onto the right one.
void AdoptColliders(GameObject& object) {
    for (Collider2D* collider : object.GetComponents<Collider2D>()) {
        // A collider without a fixture has nothing to move. The walk also enters children with
        // their own Rigidbody2D; the comparison leaves colliders already on that nearer body
        // alone.
        if (collider->Fixture() != nullptr &&
            collider->AttachedRigidbody() != object.GetComponentInParent<Rigidbody2D>()) {
            collider->Rebuild();
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        AdoptColliders(child->GetGameObject());
    }
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    ReleaseBody();
}

void Rigidbody2D::Fields(FieldVisitor& fields) {
    fields("_bodyType", _bodyType);
    fields("_mass", _mass);
    fields("_gravityScale", _gravityScale);
    fields("_linearDrag", _linearDrag);
    fields("_angularDrag", _angularDrag);
    fields("_freezeRotation", _freezeRotation);
}

void Rigidbody2D::Awake() {
    if (AcquireBody() != nullptr) {
        AdoptColliders(GetGameObject());
    }
}

void Rigidbody2D::OnEnable() {
    if (_body != nullptr) {
        Physics2D::WorldChanged();
        _body->SetEnabled(true);
    }
}

void Rigidbody2D::OnDisable() {
    if (_body != nullptr) {
        Physics2D::WorldChanged();
        _body->SetEnabled(false);
    }
}

void Rigidbody2D::OnDestroy() {
    ReleaseBody();
}

void Rigidbody2D::ReleaseBody() {
    if (_body == nullptr) {
        return;
    }
    // DestroyBody frees the body's fixtures too, so the colliders must drop their pointers first.
    // ForgetFixture must not call Detach, which would erase from the list being walked.
    for (Collider2D* collider : _colliders) {
        collider->ForgetFixture();
    }
    _colliders.clear();
    Physics2D::WorldChanged();
    _body->GetWorld()->DestroyBody(_body);
    _body = nullptr;
}

b2Body* Rigidbody2D::AcquireBody() {
    if (_body != nullptr) {
        return _body;
    }
    Physics2D* physics = Physics2D::Of(GetApp());
    if (physics == nullptr) {
        Contract::Broken(
            "Rigidbody2D on \"{}\": app \"{}\" has no physics world; call Physics2D::Install(app) "
            "at start-up",
            GetGameObject().Name(), GetApp().Name());
        return nullptr;
    }
    b2BodyDef def;
    def.type = ToBox2D(_bodyType);
    // Set before CreateBody, which places the new body at the link's owner.
    _link.Owner = &GetTransform();
    _body = physics->CreateBody(def, _link);
    ApplyBodySettings();
    return _body;
}

void Rigidbody2D::ApplyBodySettings() {
    if (_body == nullptr) {
        return;
    }
    Physics2D::WorldChanged();
    _body->SetType(ToBox2D(_bodyType));
    _body->SetGravityScale(_gravityScale);
    _body->SetLinearDamping(std::max(_linearDrag, 0.0f));
    _body->SetAngularDamping(std::max(_angularDrag, 0.0f));
    _body->SetFixedRotation(_freezeRotation);
    _link.KeepRotation = _freezeRotation;
    // Last, because SetType and SetFixedRotation make Box2D recompute the mass from the shapes
    // when they change something, which would undo the configured mass.
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    if (_body == nullptr || _body->GetType() != b2_dynamicBody) {
        return;
    }
    // Starts again from the fixtures' densities; otherwise data would hold the result of the
    // previous call.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    // Loaded fields bypass the check in SetMass, and Box2D would turn a mass of zero or less into
    // 1.
    float mass = std::max(_mass, 1e-4f);
    // The shapes give the centre and the spread of the mass; Mass gives its amount.
    if (_colliders.empty() || data.mass <= 0.0f) {
        // With zero inertia Box2D gives the body no inverse inertia, so contacts cannot turn it.
        data.center.SetZero();
        data.I = 0.0f;
    } else {
        // Shapes of mass 4 and inertia 2 with _mass 1 give 2 * 1 / 4 = 0.5.
        data.I *= mass / data.mass;
    }
    data.mass = mass;
    _body->SetMassData(&data);
}

void Rigidbody2D::Attach(Collider2D& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
    // Runs even for a collider already listed, since a changed shape can shift the centre and
    // spread of the mass.
    ApplyMass();
}

void Rigidbody2D::Detach(Collider2D& collider) {
    std::erase(_colliders, &collider);
    // Counts the fixtures still on the body, so the leaving one must be destroyed before this
    // call.
    ApplyMass();
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    _bodyType = type;
    ApplyBodySettings();
}

Vector2 Rigidbody2D::Velocity() const {
    if (_body == nullptr) {
        return {};
    }
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

float Rigidbody2D::AngularVelocity() const {
    return _body != nullptr ? _body->GetAngularVelocity() : 0.0f;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (_body != nullptr) {
        _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

void Rigidbody2D::AddForce(Vector2 force) {
    if (_body != nullptr) {
        // The true wakes a sleeping body, which would otherwise ignore the force.
        _body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (_body != nullptr) {
        _body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    }
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (_body != nullptr) {
        _link.MoveTarget = position;
    }
}

void Rigidbody2D::SetPosition(Vector2 position) {
    Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    if (_body != nullptr) {
        Physics2D::WorldChanged();
        _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
        _body->SetAwake(true);
        // A pending MovePosition target would otherwise pull the body away again at the next step.
        _link.MoveTarget.reset();
        // Read after the Transform write above, so this move already counts as synced.
        _link.SyncedVersion = transform.Version();
    }
}

Vector2 Rigidbody2D::Position() const {
    if (_body == nullptr) {
        return GetTransform().Position().XY();
    }
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN is refused too; the old mass stays.
    if (!(mass > 0.0f)) {
        Log::Error("Rigidbody2D on \"{}\": mass must be positive, got {}", GetGameObject().Name(),
                   mass);
        return;
    }
    _mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    ApplyBodySettings();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    _linearDrag = drag;
    ApplyBodySettings();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    ApplyBodySettings();
}
