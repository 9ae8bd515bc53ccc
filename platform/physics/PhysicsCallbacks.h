#pragma once

class Collider2D;

// The contact notices of the physics world. A component that also derives from PhysicsCallbacks
// hears of the contacts of its object:
// - OnTriggerEnter2D: after a physics step (the world stepped and moving bodies wrote their
//   Transforms), once per new contact between a trigger collider and another collider whose
//   layers collide, kinematic bodies included. Both objects hear of it, one after the other;
//   `other` is the collider of the other object. Where a collider sits on a child of its
//   Rigidbody2D's object, that object hears of it too, right after the collider's own object.
//   A lasting overlap is one contact.
// Notices go to the enabled components of active objects, in the order the components were
// added to their object, on the main thread (App::Current() is the world's app). A callback may
// add components, disable colliders or destroy objects: components added during delivery are
// honoured, a component disabled before its turn is skipped, and a contact whose collider or
// object is gone before its turn is dropped. Every hook does nothing by default.
class PhysicsCallbacks {
public:
    virtual ~PhysicsCallbacks() = default;

    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
};
