/*
 * Turns the events of one source into the state that game code reads during a frame. Update runs
 * in the Input phase: it clears what lasts a single frame, polls the source and hands the events
 * to Apply one by one, which changes keys, buttons, axes, pointer, text and scroll. The const
 * readers look that state up and give idle or zero values for unknown names. The static accessors
 * find the running app's input through Current and forward to the same readers.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldView.h"

Input& Input::Install(App& app) {
    // Returning the existing input keeps a second Install from adding a second frame system, whose
    // extra Update would wipe the frame's Down and Up marks.
    if (Input* existing = app.Find<Input>()) {
        return *existing;
    }
    Input& input = app.Install(std::make_unique<Input>(app));
    app.AddSystem(App::Phase::Input,
                  [&input, &app](float) { input.Update(app.GetTimeState().FrameCount); });
    return input;
}

void Input::Switch::Press() {
    // A repeated down while held is ignored, so auto-repeat from a source does not raise Down
    // again.
    if (!Held) {
        Held = true;
        Down = true;
    }
}

void Input::Switch::Release() {
    // A release counts only after a press. Down stays set, so press and release in one frame leave
    // Held false with Down and Up both true.
    if (Held) {
        Held = false;
        Up = true;
    }
}

void Input::Update(uint64_t frame) {
    // Held, the axes and the pointer position carry over between frames; only the edges, typed
    // text and scroll start anew. This comes before the source check, so they also end when there
    // is no source.
    auto clear = [](Switch& s) { s.Down = s.Up = false; };
    for (auto& [name, button] : _buttons) {
        clear(button);
    }
    std::for_each(_keys.begin(), _keys.end(), clear);
    clear(_pointer);
    _typed.clear();
    _scroll = 0.0f;
    if (_source == nullptr) {
        return;
    }
    // Poll appends, so events of the last frame must go first or they would be applied twice.
    _events.clear();
    _source->Poll(frame, _events);
    for (const InputEvent& event : _events) {
        Apply(event);
    }
}

void Input::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.Type) {
        case Kind::KeyDown:
        case Kind::KeyUp: {
            auto index = static_cast<size_t>(event.Key);
            // A negative key turns into a huge index in the cast to size_t, so the one upper bound
            // catches it along with Count and anything above.
            if (event.Key == KeyCode::None || index >= KeyCodeCount) {
                Log::Error("Input source reported key {}, which is no KeyCode; it is ignored",
                           static_cast<int>(event.Key));
                return;
            }
            Switch& key = _keys[index];
            event.Type == Kind::KeyDown ? key.Press() : key.Release();
            return;
        }
        case Kind::ButtonDown:
            // The lookup creates a button on its first event, so names need no registration.
            _buttons[event.Name].Press();
            return;
        case Kind::ButtonUp:
            _buttons[event.Name].Release();
            return;
        case Kind::Axis:
            // Clamping alone would let NaN through, so non-finite values become 0 first; 1.7
            // becomes 1. The last event for an axis wins.
            _axes[event.Name] =
                std::isfinite(event.Value) ? std::clamp(event.Value, -1.0f, 1.0f) : 0.0f;
            return;
        case Kind::PointerMove:
        case Kind::PointerDown:
        case Kind::PointerUp:
            // A bad position keeps the previous one, but the press or release that came with it
            // still counts below.
            if (std::isfinite(event.Position.x) && std::isfinite(event.Position.y)) {
                _pointerPosition = event.Position;
            }
            if (event.Type == Kind::PointerDown) {
                _pointer.Press();
            } else if (event.Type == Kind::PointerUp) {
                _pointer.Release();
            }
            return;
        case Kind::Text:
            _typed += event.Text;
            return;
        case Kind::Scroll:
            if (std::isfinite(event.Value)) {
                // Scroll adds up within a frame: 1 followed by -3 reads as -2.
                _scroll += event.Value;
            }
            return;
    }
}

float Input::Axis(std::string_view name) const {
    auto it = _axes.find(name);
    return it == _axes.end() ? 0.0f : it->second;
}

const Input::Switch& Input::Get(const Switches& switches, std::string_view name) {
    // Results are references, so the fallback must outlive the call; being static, it does.
    static const Switch idle;
    auto it = switches.find(name);
    return it == switches.end() ? idle : it->second;
}

const Input::Switch& Input::KeyState(KeyCode key) const {
    static const Switch idle;
    auto index = static_cast<size_t>(key);
    return index < KeyCodeCount ? _keys[index] : idle;
}

Vector2 Input::PointerWorldPosition() const {
    // The view is looked up on each read, so one installed later is picked up.
    if (const WorldView* view = _app->Find<WorldView>()) {
        return view->ScreenToWorld(_pointerPosition);
    }
    if (!_reportedNoView) {
        _reportedNoView = true;
        Log::Error(
            "The pointer's world position was read in an app without a world view; install "
            "one at start-up (CameraView::Install(app)). Reads are the origin.");
    }
    return Vector2::Zero();
}

const Input* Input::Current() {
    App* app = App::Current();
    const Input* input = app != nullptr ? app->Find<Input>() : nullptr;
    // Static, so the report is made once for the whole process, not once per app.
    static bool reported = false;
    if (input == nullptr && !reported) {
        reported = true;
        Contract::Broken(
            "Input was read outside an app's frame or in an app without input; call "
            "Input::Install(app) at start-up. Reads are neutral.");
    }
    return input;
}

float Input::GetAxis(std::string_view name) {
    const Input* input = Current();
    return input != nullptr ? input->Axis(name) : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const Input* input = Current();
    return input != nullptr && input->Button(name);
}

bool Input::GetButtonDown(std::string_view name) {
    const Input* input = Current();
    return input != nullptr && input->ButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    const Input* input = Current();
    return input != nullptr && input->ButtonUp(name);
}

bool Input::GetKey(KeyCode key) {
    const Input* input = Current();
    return input != nullptr && input->Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const Input* input = Current();
    return input != nullptr && input->KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const Input* input = Current();
    return input != nullptr && input->KeyUp(key);
}

bool Input::GetPointer() {
    const Input* input = Current();
    return input != nullptr && input->PointerHeld();
}

bool Input::GetPointerDown() {
    const Input* input = Current();
    return input != nullptr && input->PointerDown();
}

bool Input::GetPointerUp() {
    const Input* input = Current();
    return input != nullptr && input->PointerUp();
}

Vector2 Input::GetPointerPosition() {
    const Input* input = Current();
    return input != nullptr ? input->PointerPosition() : Vector2::Zero();
}

float Input::GetScrollDelta() {
    const Input* input = Current();
    return input != nullptr ? input->ScrollDelta() : 0.0f;
}

Vector2 Input::GetPointerWorldPosition() {
    const Input* input = Current();
    return input != nullptr ? input->PointerWorldPosition() : Vector2::Zero();
}
