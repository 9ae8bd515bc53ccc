#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit2D.h"

class App;
class b2Body;
class b2Fixture;
class b2World;
struct b2BodyDef;
struct BodyLink;
class TriggerContacts;

// The colliders that rays from one point, no longer than a reach, could meet, with the filter of
// a ray query; it answers QueryRayAny for such rays as the world would, testing only them. For
// several rays from one point in one frame (a bot trying directions); valid until the world
// next changes (a step, a body or collider added, moved or removed).
class NearbyColliders {
public:
    // Whether a ray from the point along `direction` within `distance` (at most the reach)
    // meets one of the colliders; the same answer as Physics2D::QueryRayAny.
    bool RayHitsAny(Vector2 direction, float distance) const;

private:
    friend class Physics2D;
    Vector2 _origin;
    std::vector<b2Fixture*> _fixtures;
};

// The physics world of one App (Box2D metres). Install it once per app; it then steps with
// the app's physics steps:
//   1. bodies whose Transform was moved by code are moved there (and pending MovePosition
//      targets applied),
//   2. the world steps (contacts are only gathered),
//   3. moving bodies write their position (and rotation, unless locked) to their Transform,
//   4. new trigger contacts are delivered to both objects (see PhysicsCallbacks).
class Physics2D {
public:
    explicit Physics2D(PhysicsSettings settings = {});
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Creates the world of `app` and registers its physics step; returns the world.
    static Physics2D& Install(App& app, PhysicsSettings settings = {});
    // The world of `app`, or nullptr when none is installed.
    static Physics2D* Of(const App& app);

    // Nearest hit of a ray in the current app's world (see QueryRay); no hit without a world.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                                bool hitTriggers = false);
    // Whether a ray in the current app's world hits anything (see QueryRayAny); false without
    // a world.
    static bool RayHitsAny(Vector2 origin, Vector2 direction, float distance,
                           uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                           bool hitTriggers = false);
    // The colliders near `origin` in the current app's world (see QueryNearby); none without a
    // world.
    static NearbyColliders Nearby(Vector2 origin, float reach,
                                  uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                                  bool hitTriggers = false);
    // Every hit of a ray in the current app's world, nearest first (see QueryRayAll).
    static std::vector<RaycastHit2D> RaycastAll(
        Vector2 origin, Vector2 direction, float distance,
        uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers, bool hitTriggers = false);

    // Nearest collider that a ray from `origin` along `direction` meets within `distance`.
    // Colliders on layers outside `layerMask`, on the ignore-raycast layer, disabled ones and
    // (unless `hitTriggers`) triggers are skipped. A ray starting inside a collider does not
    // report that collider.
    RaycastHit2D QueryRay(Vector2 origin, Vector2 direction, float distance,
                          uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                          bool hitTriggers = false) const;
    // Whether QueryRay would report a hit; stops at the first collider that passes the filter,
    // so it is cheaper where only "is anything there" matters.
    bool QueryRayAny(Vector2 origin, Vector2 direction, float distance,
                     uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                     bool hitTriggers = false) const;
    // The colliders that rays from `origin` within `reach` could meet, with QueryRayAny's filter.
    NearbyColliders QueryNearby(Vector2 origin, float reach,
                                uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                                bool hitTriggers = false) const;
    // Every collider that the ray meets, with the same filter, nearest first.
    std::vector<RaycastHit2D> QueryRayAll(
        Vector2 origin, Vector2 direction, float distance,
        uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers, bool hitTriggers = false) const;

    // Moves whenever what a query of any world may meet can have changed: a step, a body or
    // collider made, removed, enabled, disabled or placed by code, a trigger flag or an object's
    // layer changed. A query asked again with the same arguments and the same revision gets the
    // same answer, so callers that ask the same thing several times a frame may keep it.
    static uint64_t Revision();
    // Moves Revision (for the components of this module, as they change the world).
    static void WorldChanged();

    // Runs one physics step of `dt` seconds (the app does this; tests and benchmarks may too).
    void Step(float dt);

    // Wall-clock time spent inside Box2D's world step, summed over the steps run while
    // measuring is on; for benchmarks that set Box2D apart from the rest of a frame.
    void MeasureWorldStep(bool on) { _measureWorldStep = on; }
    std::chrono::nanoseconds WorldStepTime() const { return _worldStepTime; }

    Vector2 Gravity() const;
    // Changes gravity for every body (scaled per body by its GravityScale).
    void SetGravity(Vector2 gravity);
    const PhysicsSettings& Settings() const { return _settings; }
    // Replaces the layer matrix; pairs already touching are filtered again.
    void SetSettings(PhysicsSettings settings);

    // Makes a body from `def`, placed at link.Owner and carrying `link` (for this module).
    b2Body* CreateBody(b2BodyDef& def, BodyLink& link);
    // The Box2D world, for the components of this module.
    b2World& World() { return *_world; }
    const b2World& World() const { return *_world; }

private:
    void SyncBodiesFromTransforms();
    void SyncTransformsFromBodies();

    PhysicsSettings _settings;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<TriggerContacts> _contacts;
    bool _measureWorldStep = false;
    std::chrono::nanoseconds _worldStepTime{0};
};
