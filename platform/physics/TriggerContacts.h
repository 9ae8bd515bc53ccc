#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/engine/Handle.h"

class PhysicsSettings;

// The world's contact filter and listener (internal to this module). Pairs of colliders whose
// layers do not collide never touch. Trigger contacts that begin during a step (Box2D reports
// them while the world is locked, sometimes more than once) are queued once per pair and
// delivered after the step to both objects (PhysicsCallbacks.h: who hears of them, in what order).
// A pair stays "touching" until Box2D ends the contact, so a lasting overlap is delivered once.
class TriggerContacts : public b2ContactFilter, public b2ContactListener {
public:
    explicit TriggerContacts(const PhysicsSettings& settings) : _settings(&settings) {}

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Box2D makes no contacts between bodies that are both non-dynamic; trigger overlaps of a
    // kinematic body with static or kinematic ones are found here after each step instead.
    void FindKinematicContacts(const b2World& world);
    // Delivers the contacts queued by the last step; objects gone since are skipped.
    void Deliver();
    // Points the filter at new settings.
    void SetSettings(const PhysicsSettings& settings) { _settings = &settings; }

private:
    struct Pair {
        Handle A;
        Handle B;
    };
    static uint64_t Key(b2Contact& contact);
    static uint64_t Key(b2Fixture& a, b2Fixture& b);
    void Queue(b2Fixture& a, b2Fixture& b);

    const PhysicsSettings* _settings;
    std::unordered_set<uint64_t> _touching;
    std::unordered_set<uint64_t> _queuedKeys;
    std::unordered_set<uint64_t> _kinematicTouching;
    std::unordered_set<uint64_t> _kinematicNow;
    std::vector<b2Fixture*> _overlaps;  // kept between steps, so a step allocates nothing
    std::vector<Pair> _queue;
    std::vector<Pair> _delivering;
};
