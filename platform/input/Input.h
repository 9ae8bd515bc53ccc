#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"

class App;

// The input of one app: axes ("Horizontal", "Vertical", each in [-1, 1]), virtual buttons
// ("JumpButton"), keyboard keys, the primary pointer and typed text. At the start of every
// frame (App::Phase::Input) it polls its source and applies the changes in order. "Down" and
// "Up" hold for exactly the frame in which the change arrived; a press and release within one
// frame reads as down and up in that frame, not held. Without a source nothing is ever pressed.
//
// Game code uses the static accessors, which read the running app's input:
//     if (Input::GetKeyDown(KeyCode::N)) { ... }
class Input {
public:
    explicit Input(App& app) : _app(&app) {}

    // The input of `app`, installed with its frame system on first use.
    static Input& Install(App& app);
    // Replaces the source (nullptr: none).
    void SetSource(std::unique_ptr<InputSource> source) { _source = std::move(source); }
    InputSource* Source() const { return _source.get(); }

    // Polls the source and applies its changes; the app's frame calls it.
    void Update(uint64_t frame);

    // Axis value, 0 for an axis never set.
    float Axis(std::string_view name) const;
    bool Button(std::string_view name) const { return Get(_buttons, name).Held; }
    bool ButtonDown(std::string_view name) const { return Get(_buttons, name).Down; }
    bool ButtonUp(std::string_view name) const { return Get(_buttons, name).Up; }
    bool Key(KeyCode key) const { return KeyState(key).Held; }
    bool KeyDown(KeyCode key) const { return KeyState(key).Down; }
    bool KeyUp(KeyCode key) const { return KeyState(key).Up; }
    bool PointerHeld() const { return _pointer.Held; }
    bool PointerDown() const { return _pointer.Down; }
    bool PointerUp() const { return _pointer.Up; }
    // Where the pointer is (or was last), in screen points.
    Vector2 PointerPosition() const { return _pointerPosition; }
    // The same in world units, through the app's WorldView (the origin, logged once, without).
    Vector2 PointerWorldPosition() const;
    // Text typed during this frame (UTF-8).
    const std::string& TypedText() const { return _typed; }
    // Wheel notches turned during this frame (positive: away from the person, scrolls up).
    float ScrollDelta() const { return _scroll; }

    // The same through the running app (App::Current()); neutral values without an input.
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetPointer();
    static bool GetPointerDown();
    static bool GetPointerUp();
    static Vector2 GetPointerPosition();
    static Vector2 GetPointerWorldPosition();
    static float GetScrollDelta();

private:
    struct Switch {
        bool Held = false;
        bool Down = false;
        bool Up = false;
        void Press();
        void Release();
    };
    using Switches = std::map<std::string, Switch, std::less<>>;

    static const Switch& Get(const Switches& switches, std::string_view name);
    const Switch& KeyState(KeyCode key) const;
    void Apply(const InputEvent& event);
    // The running app's input, or nullptr (logged once per process).
    static const Input* Current();

    App* _app;
    std::unique_ptr<InputSource> _source;
    std::vector<InputEvent> _events;
    std::map<std::string, float, std::less<>> _axes;
    Switches _buttons;
    std::array<Switch, KeyCodeCount> _keys{};
    Switch _pointer;
    Vector2 _pointerPosition;
    std::string _typed;
    float _scroll = 0.0f;
    mutable bool _reportedNoView = false;
};
