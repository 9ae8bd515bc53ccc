#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// What to put on a test object.
struct ShapeSpec {
    Vector2 Position;
    Vector2 Size{1.0f, 1.0f};
    float Radius = 0.0f;  // above 0: a circle instead of a box
    std::optional<BodyType2D> Body;
    float GravityScale = 0.0f;
    int Layer = 0;
    bool Trigger = false;
};

// One app with a physics world; objects are built as data would build them (fields first,
// then Awake).
class PhysicsFixture : public ::testing::Test {
protected:
    explicit PhysicsFixture(PhysicsSettings settings = {})
        : _scope(app), physics(Physics2D::Install(app, settings)) {}

    GameObject& Make(const std::string& name, const ShapeSpec& spec) {
        Scene& scene = app.GetScene();
        scene.BeginBatch();
        GameObject& object = scene.CreateObject(name);
        object.SetLayer(spec.Layer);
        object.GetTransform().SetPosition({spec.Position.x, spec.Position.y, 0.0f});
        if (spec.Body) {
            auto& body = object.AddComponent<Rigidbody2D>();
            body.SetBodyType(*spec.Body);
            body.SetGravityScale(spec.GravityScale);
        }
        if (spec.Radius > 0.0f) {
            auto& circle = object.AddComponent<CircleCollider2D>();
            circle.SetRadius(spec.Radius);
            circle.SetIsTrigger(spec.Trigger);
        } else {
            auto& box = object.AddComponent<BoxCollider2D>();
            box.SetSize(spec.Size);
            box.SetIsTrigger(spec.Trigger);
        }
        scene.EndBatch();
        return object;
    }

    // Runs `count` frames of exactly one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            app.Step(0.02f);
        }
    }

    static Vector2 PositionOf(const GameObject& object) {
        return object.GetTransform().Position().XY();
    }

    App app{App::Options{"physics", 1}};

private:
    App::Scope _scope;

protected:
    Physics2D& physics;
};
