// One physics step of a small arena: 64 dynamic circles falling through and piling on 200
// static boxes (4 walls, 196 pegs). The same world is stepped through our layer (an App with
// Physics2D, one App::Step that runs exactly one physics step; and Physics2D::Step alone) and
// directly with Box2D. Sleeping is off in both so that every body stays in the step's work.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <functional>
#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Builds one arena twice, through the engine layer and straight in Box2D, runs both in for the
// same number of steps, then times single steps. ForEachStatic and ForEachDynamic hand out the
// same boxes and circle centres in the same order, so a change to the arena reaches both worlds.
// Friction, damping, mass and iteration counts are written out only on the Box2D side, so a change
// to those in the engine layer has to be copied there or the timings stop being comparable.
constexpr float Dt = 0.02f;
constexpr int WarmUpSteps = 150;

struct Box {
    Vector2 Center;
    Vector2 Size;
};

// The arena, described once and built by both worlds.
void ForEachStatic(const std::function<void(Box)>& add) {
    add({{0.0f, -8.0f}, {20.0f, 0.5f}});
    add({{0.0f, 8.0f}, {20.0f, 0.5f}});
    add({{-10.0f, 0.0f}, {0.5f, 16.0f}});
    add({{10.0f, 0.0f}, {0.5f, 16.0f}});
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 14; ++column) {
            // Odd rows move right by 0.6, about half the 1.25 column pitch, so pegs of
            // neighbouring rows don't line up: column 0 sits at x = -8.4 in row 0 and at -7.8 in
            // row 1.
            float shift = (row % 2) * 0.6f;
            add({{-8.4f + column * 1.25f + shift, -7.0f + row * 0.65f}, {0.3f, 0.3f}});
        }
    }
}

void ForEachDynamic(const std::function<void(Vector2)>& add) {
    for (int i = 0; i < 64; ++i) {
        // Fills rows of eight from the bottom: i = 10 is column 2, row 1, so (-1.5, 3.55). Centres
        // are at least 0.55 apart and a circle is 0.5 wide, so none overlap at the start.
        add({-3.5f + (i % 8) * 1.0f, 3.0f + (i / 8) * 0.55f});
    }
}

constexpr float CircleRadius = 0.25f;

struct OurWorld {
    OurWorld() : scope(app) {
        Log::SetVerbose(false);
        Physics2D& physics = Physics2D::Install(app);
        physics.World().SetAllowSleeping(false);
        Scene& scene = app.GetScene();
        scene.BeginBatch();
        ForEachStatic([&scene](Box box) {
            GameObject& object = scene.CreateObject("static");
            object.GetTransform().SetPosition({box.Center.x, box.Center.y, 0.0f});
            object.AddComponent<BoxCollider2D>().SetSize(box.Size);
        });
        ForEachDynamic([&scene](Vector2 p) {
            GameObject& object = scene.CreateObject("dynamic");
            object.GetTransform().SetPosition({p.x, p.y, 0.0f});
            object.AddComponent<Rigidbody2D>();
            object.AddComponent<CircleCollider2D>().SetRadius(CircleRadius);
        });
        scene.EndBatch();
        for (int i = 0; i < WarmUpSteps; ++i) {
            app.Step(Dt);
        }
    }
    App app{App::Options{"bench", 1}};
    // Declared after app because it is built from app; destruction runs in reverse and ends the
    // scope first.
    App::Scope scope;
};

struct BareWorld {
    BareWorld() : world(b2Vec2(0.0f, -9.81f)) {
        world.SetAllowSleeping(false);
        ForEachStatic([this](Box box) {
            b2BodyDef def;
            def.position.Set(box.Center.x, box.Center.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            // SetAsBox takes half extents while Box carries full sizes: a 0.3 peg reaches 0.15
            // each way.
            shape.SetAsBox(box.Size.x * 0.5f, box.Size.y * 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
        });
        ForEachDynamic([this](Vector2 p) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = CircleRadius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            b2MassData mass;
            body->GetMassData(&mass);
            // Sets the mass to 1 but keeps the inertia per unit of mass. Density 1 gives a mass of
            // about 0.196, and the inertia has to be divided by it before it is overwritten; the
            // result is 0.25 * 0.25 / 2 = 0.03125.
            mass.I *= 1.0f / mass.mass;
            mass.mass = 1.0f;
            body->SetMassData(&mass);
        });
        for (int i = 0; i < WarmUpSteps; ++i) {
            world.Step(Dt, 8, 3);
        }
    }
    b2World world;
};

void OurAppStep(benchmark::State& state) {
    auto world = std::make_unique<OurWorld>();
    // Building and warm-up stay outside the timed loop. Each iteration steps on from the state the
    // last one left.
    for (auto _ : state) {
        world->app.Step(Dt);
    }
}
BENCHMARK(OurAppStep)->Unit(benchmark::kMicrosecond);

void OurPhysicsStep(benchmark::State& state) {
    auto world = std::make_unique<OurWorld>();
    Physics2D& physics = *Physics2D::Of(world->app);
    for (auto _ : state) {
        physics.Step(Dt);
    }
}
BENCHMARK(OurPhysicsStep)->Unit(benchmark::kMicrosecond);

void BareBox2DStep(benchmark::State& state) {
    auto world = std::make_unique<BareWorld>();
    for (auto _ : state) {
        world->world.Step(Dt, 8, 3);
    }
}
BENCHMARK(BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
