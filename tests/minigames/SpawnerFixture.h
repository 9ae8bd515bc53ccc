#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "lobby/SessionController.h"
#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/NetworkIdentity.h"
#include "tests/support/FieldSetter.h"

// A master client and one other client in a room, each with a SessionController. Objects made
// by `Make` exist on both clients under the same scene view id, as objects of a loaded scene
// would; spawned "Star" pickups are counted per client.
class SpawnerFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.02f;

    void SetUp() override {
        _master = &_game.AddClient("master");
        _other = &_game.AddClient("other");
        ASSERT_TRUE(_game.GatherInRoom({_master, _other}, "2222"));
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            app->GetScene().CreateObject("SessionController").AddComponent<SessionController>();
        }
    }

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        return options;
    }

    // An object named `name` at `position` on both clients with component T set from `fields`,
    // a network identity of view id `viewId` (0: none) and `children` (empty objects at those
    // positions); returns the master's component.
    template <class T>
    T& Make(const std::string& name, int viewId, const nlohmann::json& fields,
            Vector3 position = {}, const std::vector<Vector3>& children = {}) {
        T* masterCopy = nullptr;
        for (App* app : {_other, _master}) {
            App::Scope scope(*app);
            Scene& scene = app->GetScene();
            scene.BeginBatch();
            GameObject& object = scene.CreateObject(name);
            object.GetTransform().SetPosition(position);
            for (size_t i = 0; i < children.size(); ++i) {
                GameObject& child =
                    scene.CreateObject("P" + std::to_string(i + 1), &object.GetTransform());
                child.GetTransform().SetPosition(children[i]);
            }
            if (viewId != 0) {
                object.AddComponent<NetworkIdentity>().SetSceneViewId(viewId);
            }
            T& component = object.AddComponent<T>();
            SetFields(component, fields);
            scene.EndBatch();
            masterCopy = &component;
        }
        return *masterCopy;
    }

    // The spawned pickups of one client, in creation order.
    static std::vector<GameObject*> Stars(App& app) {
        std::vector<GameObject*> stars;
        for (const auto& object : app.GetScene().Objects()) {
            if (object->Name() == "Star" && !object->IsDestroyed()) {
                stars.push_back(object.get());
            }
        }
        return stars;
    }

    // Runs `action` inside the master's frame scope.
    template <class F>
    auto OnMaster(F&& action) {
        App::Scope scope(*_master);
        return action();
    }

    void Settle() { _game.Sim().Run(0.2f); }

    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _other = nullptr;
};
