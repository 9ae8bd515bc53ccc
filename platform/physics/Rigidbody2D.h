#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/BodyLink.h"

class b2Body;
class Collider2D;

// How a body moves: dynamic bodies are moved by forces, gravity and contacts; kinematic ones
// only by their velocity and by code; static ones never.
enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Gives its object (and the colliders on it and its children) a body in the app's physics
// world. The body exists from Awake on (after data has set the fields). Settings (type, mass,
// gravity scale, drag, rotation lock) may be changed at any time; motion calls (velocity,
// forces, moves) need the body and do nothing before it exists. Without an installed
// Physics2D the component logs an error and does nothing.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& fields) override;

    BodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(BodyType2D type);

    // Linear velocity in units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Angular velocity in radians per second (0 until the body exists).
    float AngularVelocity() const;
    // Adds a force at the centre of mass for the coming step only.
    void AddForce(Vector2 force);
    // Changes the velocity at once by impulse / mass.
    void AddImpulse(Vector2 impulse);
    // Moves the body to `position` at the next physics step, keeping its velocity.
    void MovePosition(Vector2 position);
    // Moves the body and its Transform to `position` now.
    void SetPosition(Vector2 position);
    // The body's world position (the object's position until the body exists).
    Vector2 Position() const;

    // Mass in kilograms, independent of the collider sizes (default 1).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Multiplier of the world's gravity for this body.
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Velocity damping per second.
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float drag);
    // Locked rotation: contacts never turn the body, and its Transform keeps its rotation.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // --- For this module. ---

    // The body, made now if it does not exist yet; nullptr without a physics world.
    b2Body* AcquireBody();
    b2Body* Body() const { return _body; }
    // Colliders report that their shape joined or left this body.
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);

private:
    void ApplyMass();
    void ApplyBodySettings();
    void ReleaseBody();

    BodyType2D _bodyType = BodyType2D::Dynamic;
    float _mass = 1.0f;
    float _gravityScale = 1.0f;
    float _linearDrag = 0.0f;
    float _angularDrag = 0.05f;
    bool _freezeRotation = false;

    b2Body* _body = nullptr;
    BodyLink _link;
    std::vector<Collider2D*> _colliders;
};
