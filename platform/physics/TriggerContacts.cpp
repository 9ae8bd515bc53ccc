#include "platform/physics/TriggerContacts.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Hands `other` to the enabled components of `object`, in the order they were added. A
// callback may add components or disable others; both are honoured.
void DeliverTo(GameObject& object, Collider2D& other) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.IsActiveAndEnabled()) {
            component.OnTriggerEnter2D(other);
        }
    }
}

// The collider's object hears of the contact, and so does the object of its Rigidbody2D when
// the collider sits on a child of it.
void DeliverToOwners(Collider2D& self, Collider2D& other) {
    DeliverTo(self.GetGameObject(), other);
    Rigidbody2D* rigidbody = self.AttachedRigidbody();
    if (rigidbody != nullptr && &rigidbody->GetGameObject() != &self.GetGameObject() &&
        !rigidbody->GetGameObject().IsDestroyed()) {
        DeliverTo(rigidbody->GetGameObject(), other);
    }
}

Collider2D* Alive(Handle handle) {
    auto* collider = static_cast<Collider2D*>(HandleTable<Component>::Global().Get(handle));
    return collider != nullptr && !collider->GetGameObject().IsDestroyed() ? collider : nullptr;
}

}  // namespace

bool TriggerContacts::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    return a != nullptr && b != nullptr &&
           _settings->Collides(a->GetGameObject().Layer(), b->GetGameObject().Layer());
}

uint64_t TriggerContacts::Key(b2Contact& contact) {
    Handle a = ColliderOf(contact.GetFixtureA())->GetHandle();
    Handle b = ColliderOf(contact.GetFixtureB())->GetHandle();
    uint64_t low = std::min(a.Index, b.Index);
    uint64_t high = std::max(a.Index, b.Index);
    return (high << 32) | low;
}

void TriggerContacts::BeginContact(b2Contact* contact) {
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
        return;
    }
    uint64_t key = Key(*contact);
    if (!_touching.insert(key).second || !_queuedKeys.insert(key).second) {
        return;
    }
    _queue.push_back({ColliderOf(contact->GetFixtureA())->GetHandle(),
                      ColliderOf(contact->GetFixtureB())->GetHandle()});
}

void TriggerContacts::EndContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
        _touching.erase(Key(*contact));
    }
}

void TriggerContacts::Deliver() {
    // Callbacks may end contacts (disabling colliders) and so touch the sets: work on a copy.
    _delivering.swap(_queue);
    _queue.clear();
    _queuedKeys.clear();
    for (const Pair& pair : _delivering) {
        Collider2D* a = Alive(pair.A);
        Collider2D* b = Alive(pair.B);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        DeliverToOwners(*a, *b);
        // The first delivery may have destroyed either object (deferred) or its collider.
        a = Alive(pair.A);
        b = Alive(pair.B);
        if (a != nullptr && b != nullptr) {
            DeliverToOwners(*b, *a);
        }
    }
    _delivering.clear();
}
