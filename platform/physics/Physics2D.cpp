#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/TriggerContacts.h"

namespace {

// Bumped by WorldChanged; Revision adds the objects' layer changes, which the world does not see.
std::atomic<uint64_t> worldRevision{0};

constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
constexpr float RadToDeg = 180.0f / b2_pi;
constexpr float DegToRad = b2_pi / 180.0f;

// Holds only for bodies made through CreateBody, which stores the link's address in the user data.
BodyLink* LinkOf(b2Body& body) {
    return reinterpret_cast<BodyLink*>(body.GetUserData().pointer);
}

// Collects ray hits that pass the query's filter: the nearest, all of them, or just the first
// one met (which ends the search).
class RayCollector {
public:
    enum class Mode { Nearest, All, Any };

    RayCollector(uint32_t layerMask, bool hitTriggers, Mode mode)
        : _layerMask(layerMask), _hitTriggers(hitTriggers), _mode(mode) {}

    // Whether rays see `fixture`: not a trigger (unless asked for), on a layer of the mask and
    // not on the ignore-raycast layer.
    static bool Sees(b2Fixture& fixture, uint32_t layerMask, bool hitTriggers) {
        auto* collider = reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
        int layer = collider->GetGameObject().Layer();
        return !(fixture.IsSensor() && !hitTriggers) &&
               layer != PhysicsSettings::IgnoreRaycastLayer && (layerMask & (1u << layer)) != 0;
    }

    bool Sees(b2Fixture& fixture) const { return Sees(fixture, _layerMask, _hitTriggers); }

    // Takes a hit on a fixture it sees; returns how the search goes on, as a Box2D ray-cast
    // callback does (0 stops it, a fraction clips the ray, 1 leaves it whole).
    float Report(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        RaycastHit2D hit;
        hit.Collider = collider;
        hit.Point = {point.x, point.y};
        hit.Normal = {normal.x, normal.y};
        hit.Fraction = fraction;
        if (_mode == Mode::All) {
            Hits.push_back(hit);
            return 1.0f;
        }
        if (_mode == Mode::Any) {
            Nearest = hit;
            return 0.0f;  // anything will do: stop the search
        }
        // Fixtures come in no particular order: clip the ray and keep the nearest so far.
        if (!Nearest.Collider || fraction < Nearest.Fraction) {
            Nearest = hit;
        }
        return fraction;
    }

    std::vector<RaycastHit2D> Hits;  // every hit, when all are asked for
    RaycastHit2D Nearest;            // the nearest hit otherwise (any hit in Mode::Any)

private:
    uint32_t _layerMask;
    bool _hitTriggers;
    Mode _mode;
};

// The end of a ray query's segment; false for a ray that cannot hit anything. Clamps
// `distance` to the query limit.
bool RayEnd(Vector2 origin, Vector2 direction, float& distance, Vector2& end) {
    Vector2 unit = direction.Normalized();
    distance = std::min(distance, PhysicsSettings::MaxQueryDistance);
    if (unit == Vector2::Zero() || !(distance > 0.0f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y)) {
        return false;
    }
    end = origin + unit * distance;
    return true;
}

// Runs `collector` along the ray; false (and no query) for a ray that cannot hit anything.
// Clamps `distance` to the query limit.
bool CastRay(const b2World& world, RayCollector& collector, Vector2 origin, Vector2 direction,
             float& distance) {
    Vector2 end;
    if (!RayEnd(origin, direction, distance, end)) {
        return false;
    }
    // The world's own ray cast (b2World::RayCast) with the collector's filter tried before the
    // shape: a fixture the ray does not see leaves the search as a miss does, where the world
    // would test its shape and have the collector ignore the hit. The hits, their order and the
    // clipping stay the same; only the shape tests of unseen fixtures are saved.
    struct FilteredRay {
        const b2BroadPhase* BroadPhase;
        RayCollector* Collector;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(BroadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            b2RayCastOutput output;
            if (!Collector->Sees(*fixture) ||
                !fixture->RayCast(&output, input, proxy->childIndex)) {
                return input.maxFraction;
            }
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return Collector->Report(fixture, point, output.normal, fraction);
        }
    };
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    FilteredRay ray{&broadPhase, &collector};
    b2RayCastInput input;
    input.p1 = b2Vec2(origin.x, origin.y);
    input.p2 = b2Vec2(end.x, end.y);
    input.maxFraction = 1.0f;
    broadPhase.RayCast(&ray, input);
    return true;
}

// Collects the fixtures in a box that rays see.
class SeenFixtures : public b2QueryCallback {
public:
    SeenFixtures(std::vector<b2Fixture*>& found, uint32_t layerMask, bool hitTriggers)
        : _found(found), _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (RayCollector::Sees(*fixture, _layerMask, _hitTriggers)) {
            _found.push_back(fixture);
        }
        return true;
    }

private:
    std::vector<b2Fixture*>& _found;
    uint32_t _layerMask;
    bool _hitTriggers;
};

}  // namespace

Physics2D::Physics2D(PhysicsSettings settings)
    : _settings(settings),
      _world(std::make_unique<b2World>(b2Vec2(settings.Gravity.x, settings.Gravity.y))),
      _contacts(std::make_unique<TriggerContacts>(_settings)) {
    // Box2D keeps bare pointers to its filter and listener, so _contacts must live as long as the
    // world uses them.
    _world->SetContactFilter(_contacts.get());
    _world->SetContactListener(_contacts.get());
}

Physics2D::~Physics2D() = default;

// A second call keeps the first world and drops the settings passed to it; SetSettings is the way
// to change them.
Physics2D& Physics2D::Install(App& app, PhysicsSettings settings) {
    if (Physics2D* existing = app.Find<Physics2D>()) {
        Contract::Broken("Physics2D::Install: app \"{}\" already has a physics world; keeping it",
                         app.Name());
        return *existing;
    }
    Physics2D& physics = app.Install(std::make_unique<Physics2D>(settings));
    app.AddSystem(App::Phase::PhysicsStep, [&physics](float dt) { physics.Step(dt); });
    return physics;
}

Physics2D* Physics2D::Of(const App& app) {
    return app.Find<Physics2D>();
}

Vector2 Physics2D::Gravity() const {
    b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

// Gravity lives both in the settings and in the world, so both are written together.
void Physics2D::SetGravity(Vector2 gravity) {
    _settings.Gravity = gravity;
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics2D::SetSettings(PhysicsSettings settings) {
    _settings = settings;
    SetGravity(settings.Gravity);
    // Box2D decides whether a pair may collide when it makes the contact and keeps that answer.
    // Refilter makes it ask again, so that changed layer rules also reach pairs that already have
    // a contact.
    for (b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            f->Refilter();
        }
    }
}

uint64_t Physics2D::Revision() {
    return worldRevision.load(std::memory_order_relaxed) + GameObject::LayerRevision();
}

void Physics2D::WorldChanged() {
    worldRevision.fetch_add(1, std::memory_order_relaxed);
}

void Physics2D::Step(float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    WorldChanged();
    SyncBodiesFromTransforms();
    if (_measureWorldStep) {
        const auto start = std::chrono::steady_clock::now();
        _world->Step(dt, VelocityIterations, PositionIterations);
        _worldStepTime += std::chrono::steady_clock::now() - start;
    } else {
        _world->Step(dt, VelocityIterations, PositionIterations);
    }
    SyncTransformsFromBodies();
    WorldChanged();
    _contacts->FindKinematicContacts(*_world);
    _contacts->Deliver();
}

void Physics2D::SyncBodiesFromTransforms() {
    for (b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        BodyLink* link = LinkOf(*body);
        uint64_t version = link->Owner->Version();
        // The versions differ only when something other than the last sync changed the Transform;
        // untouched bodies are left to the simulation.
        if (version != link->SyncedVersion) {
            link->SyncedVersion = version;
            Vector3 p = link->Owner->Position();
            body->SetTransform(b2Vec2(p.x, p.y), link->Owner->Rotation() * DegToRad);
            // SetTransform does not wake a body, and one left asleep would not react at its new
            // place.
            body->SetAwake(true);
        }
        // Applied after the Transform sync, so a move target wins over a position set by code in
        // the same frame. The angle is the body's own, which already includes a new Transform
        // rotation.
        if (link->MoveTarget) {
            body->SetTransform(b2Vec2(link->MoveTarget->x, link->MoveTarget->y), body->GetAngle());
            body->SetAwake(true);
            // The request holds for one step; left in place, it would pin the body there.
            link->MoveTarget.reset();
        }
    }
}

void Physics2D::SyncTransformsFromBodies() {
    for (b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        // Static bodies only follow their Transform, and sleeping ones have not moved, so neither
        // needs writing back.
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) {
            continue;
        }
        BodyLink* link = LinkOf(*body);
        Transform& transform = *link->Owner;
        b2Vec2 p = body->GetPosition();
        // The world has no depth, so the object's own z is kept.
        transform.SetPosition({p.x, p.y, transform.Position().z});
        if (!link->KeepRotation) {
            transform.SetRotation(body->GetAngle() * RadToDeg);
        }
        // Must come after the writes above: otherwise the next step would take them for a change
        // by code, and would reposition and wake the body every time.
        link->SyncedVersion = transform.Version();
    }
}

b2Body* Physics2D::CreateBody(b2BodyDef& def, BodyLink& link) {
    Vector3 p = link.Owner->Position();
    def.position.Set(p.x, p.y);
    def.angle = link.Owner->Rotation() * DegToRad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&link);
    link.SyncedVersion = link.Owner->Version();
    WorldChanged();
    return _world->CreateBody(&def);
}

RaycastHit2D Physics2D::QueryRay(Vector2 origin, Vector2 direction, float distance,
                                 uint32_t layerMask, bool hitTriggers) const {
    RayCollector collector(layerMask, hitTriggers, RayCollector::Mode::Nearest);
    if (!CastRay(*_world, collector, origin, direction, distance) || !collector.Nearest) {
        return {};
    }
    // CastRay has clamped `distance` by now: fraction 0.25 of a ray of 10 gives 2.5.
    collector.Nearest.Distance = collector.Nearest.Fraction * distance;
    return collector.Nearest;
}

bool Physics2D::QueryRayAny(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                            bool hitTriggers) const {
    // The first accepted fixture settles the answer, so no distance is worked out.
    RayCollector collector(layerMask, hitTriggers, RayCollector::Mode::Any);
    return CastRay(*_world, collector, origin, direction, distance) &&
           static_cast<bool>(collector.Nearest);
}

NearbyColliders Physics2D::QueryNearby(Vector2 origin, float reach, uint32_t layerMask,
                                       bool hitTriggers) const {
    NearbyColliders nearby;
    nearby._origin = origin;
    reach = std::min(reach, PhysicsSettings::MaxQueryDistance);
    if (reach > 0.0f && std::isfinite(origin.x) && std::isfinite(origin.y)) {
        // Every segment of the rays lies in this box; the world's own ray query meets no
        // collider whose box misses it.
        b2AABB box;
        box.lowerBound = b2Vec2(origin.x - reach, origin.y - reach);
        box.upperBound = b2Vec2(origin.x + reach, origin.y + reach);
        SeenFixtures seen(nearby._fixtures, layerMask, hitTriggers);
        _world->QueryAABB(&seen, box);
    }
    return nearby;
}

bool NearbyColliders::RayHitsAny(Vector2 direction, float distance) const {
    Vector2 end;
    if (_fixtures.empty() || !RayEnd(_origin, direction, distance, end)) {
        return false;
    }
    // The test the world's ray query makes of each collider its segment meets.
    b2RayCastInput input;
    input.p1 = b2Vec2(_origin.x, _origin.y);
    input.p2 = b2Vec2(end.x, end.y);
    input.maxFraction = 1.0f;
    for (const b2Fixture* fixture : _fixtures) {
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            b2RayCastOutput output;
            if (fixture->RayCast(&output, input, child)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<RaycastHit2D> Physics2D::QueryRayAll(Vector2 origin, Vector2 direction, float distance,
                                                 uint32_t layerMask, bool hitTriggers) const {
    RayCollector collector(layerMask, hitTriggers, RayCollector::Mode::All);
    if (!CastRay(*_world, collector, origin, direction, distance)) {
        return {};
    }
    for (RaycastHit2D& hit : collector.Hits) {
        hit.Distance = hit.Fraction * distance;
    }
    // Box2D reports fixtures in no particular order, so they are sorted nearest first; hits at
    // equal fractions keep the order they were reported in.
    std::stable_sort(
        collector.Hits.begin(), collector.Hits.end(),
        [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.Fraction < b.Fraction; });
    return std::move(collector.Hits);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask, bool hitTriggers) {
    // Static callers name no app, so the current one is used; code that already holds a Physics2D
    // can call QueryRay directly.
    Physics2D* physics = Of(App::Require());
    if (physics == nullptr) {
        Contract::Broken(
            "Physics2D::Raycast: this app has no physics world; call Physics2D::Install");
        return {};
    }
    return physics->QueryRay(origin, direction, distance, layerMask, hitTriggers);
}

bool Physics2D::RayHitsAny(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                           bool hitTriggers) {
    Physics2D* physics = Of(App::Require());
    if (physics == nullptr) {
        Contract::Broken(
            "Physics2D::RayHitsAny: this app has no physics world; call Physics2D::Install");
        // False also means that nothing was hit; only the contract report tells the two apart.
        return false;
    }
    return physics->QueryRayAny(origin, direction, distance, layerMask, hitTriggers);
}

NearbyColliders Physics2D::Nearby(Vector2 origin, float reach, uint32_t layerMask,
                                  bool hitTriggers) {
    Physics2D* physics = Of(App::Require());
    if (physics == nullptr) {
        Contract::Broken(
            "Physics2D::Nearby: this app has no physics world; call Physics2D::Install");
        return {};
    }
    return physics->QueryNearby(origin, reach, layerMask, hitTriggers);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask, bool hitTriggers) {
    Physics2D* physics = Of(App::Require());
    if (physics == nullptr) {
        Contract::Broken(
            "Physics2D::RaycastAll: this app has no physics world; call Physics2D::Install");
        // The empty list looks the same as a ray that met nothing.
        return {};
    }
    return physics->QueryRayAll(origin, direction, distance, layerMask, hitTriggers);
}

// Box2D times the parts of every world step for b2World::GetProfile, which nothing here reads
// (MeasureWorldStep times the step for benchmarks). Its timer reads the wall clock several times
// a step, a tenth of a headless match. These definitions take the place of the shared library's
// own (its calls to the timer are bound at load time, so a definition in the program wins):
// Box2D's profile then reads zero and the step does the same work without the clock.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
