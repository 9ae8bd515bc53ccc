#include "platform/physics/TriggerContacts.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Hands `other` to the enabled physics-callback components of `object`, in the order they were
// added. A callback may add components or disable others; both are honoured.
void DeliverTo(GameObject& object, Collider2D& other) {
    // The size is read again on each pass and the list is indexed, since a callback that adds a
    // component can grow the list and would invalidate iterators.
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        auto* callbacks = dynamic_cast<PhysicsCallbacks*>(&component);
        if (callbacks != nullptr && component.IsActiveAndEnabled()) {
            callbacks->OnTriggerEnter2D(other);
        }
    }
}

// The collider's object hears of the contact, and so does the object of its Rigidbody2D when
// the collider sits on a child of it.
void DeliverToOwners(Collider2D& self, Collider2D& other) {
    DeliverTo(self.GetGameObject(), other);
    Rigidbody2D* rigidbody = self.AttachedRigidbody();
    // Without the address comparison, a collider on the rigidbody's own object would make that
    // object hear the same contact twice.
    if (rigidbody != nullptr && &rigidbody->GetGameObject() != &self.GetGameObject() &&
        !rigidbody->GetGameObject().IsDestroyed()) {
        DeliverTo(rigidbody->GetGameObject(), other);
    }
}

// Resolves a queued handle at delivery time and treats a collider whose object is marked destroyed
// as gone. The cast holds because the queue takes its handles from colliders.
Collider2D* Alive(Handle handle) {
    auto* collider = static_cast<Collider2D*>(HandleTable<Component>::Global().Get(handle));
    return collider != nullptr && !collider->GetGameObject().IsDestroyed() ? collider : nullptr;
}

}  // namespace

// A fixture without a collider is refused here, which lets Key and Queue dereference the collider
// without checking it.
bool TriggerContacts::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    return a != nullptr && b != nullptr &&
           _settings->Collides(a->GetGameObject().Layer(), b->GetGameObject().Layer());
}

// Gives the same key for either order of the fixtures: indices 3 and 7, or 7 and 3, both put 7 in
// the upper 32 bits and 3 in the lower.
uint64_t TriggerContacts::Key(b2Fixture& a, b2Fixture& b) {
    uint32_t indexA = ColliderOf(&a)->GetHandle().Index;
    uint32_t indexB = ColliderOf(&b)->GetHandle().Index;
    uint64_t low = std::min(indexA, indexB);
    uint64_t high = std::max(indexA, indexB);
    return (high << 32) | low;
}

uint64_t TriggerContacts::Key(b2Contact& contact) {
    return Key(*contact.GetFixtureA(), *contact.GetFixtureB());
}

// A contact that ends and begins again before Deliver passes the touching set twice, but its key
// is still in _queuedKeys, so the pair is queued once.
void TriggerContacts::Queue(b2Fixture& a, b2Fixture& b) {
    if (_queuedKeys.insert(Key(a, b)).second) {
        _queue.push_back({ColliderOf(&a)->GetHandle(), ColliderOf(&b)->GetHandle()});
    }
}

void TriggerContacts::BeginContact(b2Contact* contact) {
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
        return;
    }
    if (_touching.insert(Key(*contact)).second) {
        Queue(*contact->GetFixtureA(), *contact->GetFixtureB());
    }
}

// Forgets the pair so that a later overlap counts as new. A pair already queued stays queued, so a
// touch that begins and ends within one step is still delivered.
void TriggerContacts::EndContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
        _touching.erase(Key(*contact));
    }
}

void TriggerContacts::FindKinematicContacts(const b2World& world) {
    // Gathers, in the tree's order, the fixtures that can pair with `Mine`: of another body that
    // is not dynamic, and a sensor unless `Mine` is one.
    struct Overlaps : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            const b2Body* other = fixture->GetBody();
            if (other != Body && other->GetType() != b2_dynamicBody &&
                (MineIsSensor || fixture->IsSensor())) {
                Found->push_back(fixture);
            }
            return true;
        }
        const b2Body* Body = nullptr;
        bool MineIsSensor = false;
        std::vector<b2Fixture*>* Found = nullptr;
    } overlaps;
    overlaps.Found = &_overlaps;
    _kinematicNow.clear();
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) {
            continue;
        }
        overlaps.Body = body;
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            auto& mine = const_cast<b2Fixture&>(*f);
            overlaps.MineIsSensor = mine.IsSensor();
            _overlaps.clear();
            world.QueryAABB(&overlaps, mine.GetAABB(0));
            for (b2Fixture* other : _overlaps) {
                b2Body* otherBody = other->GetBody();
                if (!ShouldCollide(&mine, other) ||
                    !b2TestOverlap(mine.GetShape(), 0, other->GetShape(), 0, body->GetTransform(),
                                   otherBody->GetTransform())) {
                    continue;
                }
                uint64_t key = Key(mine, *other);
                _kinematicNow.insert(key);
                if (_kinematicTouching.insert(key).second) {
                    Queue(mine, *other);
                }
            }
        }
    }
    std::erase_if(_kinematicTouching,
                  [this](uint64_t key) { return !_kinematicNow.contains(key); });
}

void TriggerContacts::Deliver() {
    // Callbacks may end contacts (disabling colliders) and so touch the sets: work on a copy.
    _delivering.swap(_queue);
    // Pairs queued by callbacks during the loop land in this emptied queue and wait for the next
    // Deliver.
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
