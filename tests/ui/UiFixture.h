#pragma once

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"

// An app with UI events, a scripted pointer and a 1920 x 1080 canvas on a screen of that size
// (one canvas unit per screen point).
struct UiFixture : ::testing::Test {
    App app{App::Options{"ui", 1}};
    ScriptedInput& script = ScriptedInput::Install(app);
    UiEvents& events = UiEvents::Install(app);
    GameObject* canvas = nullptr;

    void SetUp() override {
        App::Scope scope(app);
        canvas = &app.GetScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An element with an image, centred at `centre` of its parent's box (top-left anchored).
    GameObject& Element(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
        App::Scope scope(app);
        GameObject& object = app.GetScene().CreateObject(name, &parent->GetTransform());
        UiRect& rect = object.AddComponent<UiRect>();
        rect.SetAnchor({0, 0});
        rect.SetPosition(centre);
        rect.SetSize(size);
        object.AddComponent<Image>();
        return object;
    }

    void Click(Vector2 at) {
        script.Click(at);
        app.Step(0.02f);
        app.Step(0.02f);
    }
};
