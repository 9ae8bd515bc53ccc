#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "heroes/BotController.h"
#include "heroes/BotMoveLogic.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/FlappyBirdMoveController.h"
#include "platform/engine/App.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// One app with a physics world without gravity and one bot hero whose origin is at its feet
// (a 1 x 1 box above the origin, on a layer that the bots' probes do not see). A strategy is
// stepped through the bot's driver; the force or jump it asked for shows in the body's
// velocity after one physics step.
class BotFixture : public ::testing::Test {
protected:
    // Layer of the bot heroes; probes see only layer 0.
    static constexpr int BotLayer = 8;
    // Vertical speed above which a step counts as a jump (a force alone gives far less).
    static constexpr float JumpSpeed = 10.0f;

    BotFixture() : _scope(app), physics(Physics2D::Install(app)) {
        physics.SetGravity({0.0f, 0.0f});
    }

    // The bot hero at `feet`; `flappy` gives it the flappy variant of the controller.
    GameObject& MakeBot(Vector2 feet, bool flappy = false) {
        Scene& scene = app.GetScene();
        scene.BeginBatch();
        GameObject& bot = scene.CreateObject("Bot");
        bot.SetLayer(BotLayer);
        bot.SetTag("Player");
        bot.GetTransform().SetPosition({feet.x, feet.y, 0.0f});
        auto& body = bot.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetFreezeRotation(true);
        auto& box = bot.AddComponent<BoxCollider2D>();
        box.SetSize({1.0f, 1.0f});
        box.SetOffset({0.0f, 0.5f});
        if (flappy) {
            bot.AddComponent<FlappyBirdMoveController>();
        } else {
            bot.AddComponent<CharacterMoveController>();
        }
        bot.AddComponent<BotController>();
        scene.EndBatch();
        _bot = &bot;
        return bot;
    }

    // Gives the bot `logic` and starts its round.
    template <class T>
    T& Drive(std::unique_ptr<T> logic) {
        T& ref = *logic;
        BotController& driver = *_bot->GetComponent<BotController>();
        driver.MoveLogic = std::move(logic);
        driver.StartGame();
        return ref;
    }

    // A static box on layer 0 (ground, wall) centred at `centre`.
    GameObject& Wall(Vector2 centre, Vector2 size) {
        Scene& scene = app.GetScene();
        scene.BeginBatch();
        GameObject& wall = scene.CreateObject("Wall");
        wall.GetTransform().SetPosition({centre.x, centre.y, 0.0f});
        wall.AddComponent<BoxCollider2D>().SetSize(size);
        scene.EndBatch();
        return wall;
    }

    // A tagged guide object (no collider) at `position`.
    GameObject& Mark(const std::string& tag, Vector2 position) {
        GameObject& mark = app.GetScene().CreateObject(tag);
        mark.SetTag(tag);
        mark.GetTransform().SetPosition({position.x, position.y, 0.0f});
        return mark;
    }

    // Runs one frame of one physics step and returns the bot's velocity after it; the body
    // starts the step at rest.
    Vector2 StepOnce() {
        Body().SetVelocity({0.0f, 0.0f});
        app.Step(0.02f);
        return Body().Velocity();
    }

    Rigidbody2D& Body() const { return *_bot->GetComponent<Rigidbody2D>(); }
    // The centre of the bot's box: the position its strategy is stepped with.
    Vector3 Centre() const { return _bot->GetTransform().Position() + Vector3(0.0f, 0.5f); }

    App app{App::Options{"bots", 7}};

private:
    App::Scope _scope;
    GameObject* _bot = nullptr;

protected:
    Physics2D& physics;
};

// Direction of a velocity, or zero for a (nearly) still body.
inline Vector2 DirectionOf(Vector2 velocity) {
    return velocity.Magnitude() > 1e-4f ? velocity.Normalized() : Vector2::Zero();
}
