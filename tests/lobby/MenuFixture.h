#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/fourfold/GameSimulation.h"
#include "lobby/MainMenuPanelsController.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

// Clients on one loopback room service that open the project's main menu and are driven as a
// player drives them: clicks at the controls' places on screen and typed text.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 30.0f;
    // Paths of the panels several tests look at.
    static constexpr const char* JoinPanel = "Canvas/JoinPanel";
    static constexpr const char* Popup = "Canvas/Popup/Box";
    static constexpr const char* PopupText = "Canvas/Popup/Box/Message";

    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        options.AssetRoot = FOURFOLD_ASSETS_DIR;
        return options;
    }

    // A client with the main menu open; `launched` says whether the menu opened before. On
    // `transport` (one of the simulation's network) when given.
    App& AddClient(const std::string& name, bool launched = true,
                   std::unique_ptr<ClientTransport> transport = nullptr) {
        App& app = transport ? _game.AddClient(name, std::move(transport)) : _game.AddClient(name);
        App::Scope scope(app);
        if (launched) {
            Preferences::Of(app).SetInt(MainMenuPanelsController::FirstLaunchKey, 1);
        }
        EXPECT_TRUE(app.LoadSceneNow("MainMenuScene"));
        return app;
    }

    GameObject* Find(App& app, const std::string& path) { return app.GetScene().Find(path); }
    bool Shows(App& app, const std::string& path) {
        GameObject* object = Find(app, path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string TextOf(App& app, const std::string& path) {
        GameObject* object = Find(app, path);
        Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<no label at " + path + ">";
    }

    // Clicks the centre of the control at `path` and lets the click land.
    void Click(App& app, const std::string& path) {
        GameObject* object = Find(app, path);
        ASSERT_NE(object, nullptr) << path;
        Click(app, *object);
    }
    // Clicks the centre of `control` and lets the click land.
    void Click(App& app, GameObject& control) {
        const UiBox box = control.GetComponent<UiRect>()->ScreenBox();
        GameSimulation::InputOf(app).Click(box.Min + box.Size * 0.5f);
        Run(3 * Frame);
    }
    // Clicks the input field at `path` and types `text` into it.
    void Type(App& app, const std::string& path, const std::string& text) {
        Click(app, path);
        GameSimulation::InputOf(app).Type(text);
        Run(2 * Frame);
    }
    // Types the nickname, presses login and waits for the join panel.
    void LogIn(App& app, const std::string& nickname) {
        Type(app, "Canvas/LoginPanel/NicknameInput", nickname);
        Click(app, "Canvas/LoginPanel/LoginButton");
        EXPECT_TRUE(RunUntil([&] { return Shows(app, "Canvas/JoinPanel"); })) << app.Name();
    }

    bool RunUntil(const std::function<bool()>& condition, float seconds = 5.0f) {
        return _game.Sim().RunUntil(condition, seconds);
    }
    void Run(float seconds) { _game.Sim().Run(seconds); }
    static NetworkClient& Client(App& app) { return GameSimulation::ClientOf(app); }

    GameSimulation _game{Options()};
};
