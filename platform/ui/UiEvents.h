#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Vector2.h"
#include "platform/input/KeyCode.h"

class App;
class GameObject;
class Input;
class Scene;

// Routes the primary pointer to the user interface of one app, every frame right after Input:
// a press goes to the topmost raycast target under the pointer (see Canvas::DrawOrder: later
// siblings and deeper children lie on top) and bubbles up to its handlers (PointerHandlers.h);
// a release over the same click handler as the press is a click; while held, the pressed drag
// handler follows the pointer. A press also moves the text-input focus to the input field it
// lands on (or clears it), and the focused field takes the frame's typing.
class UiEvents {
public:
    UiEvents(App& app, Input& input) : _app(&app), _input(&input) {}

    // The UI events of `app`, installed (with Input, if missing) on first use.
    static UiEvents& Install(App& app);

    // The topmost enabled raycast target of `scene` containing `screen` (points), or nullptr.
    static GameObject* Raycast(const Scene& scene, Vector2 screen);

    // Whether an input field of `app` holds the typing focus.
    static bool Typing(App& app);
    // Whether `key` went down this frame in the running app and means a hot key: never while
    // an input field takes the typing, so a letter typed into a box never acts.
    static bool GetHotKeyDown(KeyCode key);

    // Routes this frame's pointer and typing; the app's frame calls it.
    void Update();

private:
    void Press(Vector2 position);
    void Release(Vector2 position);
    void MoveFocus(GameObject* hit);

    App* _app;
    Input* _input;
    Handle _pressed;   // the click handler object under the press
    Handle _dragged;   // the drag handler object under the press
    Handle _pressHit;  // the raycast target under the press
    Handle _focused;   // the object of the focused input field
};
