/*
 * Holds scripted input events and hands them to Input when their frame is polled. The public calls
 * build an event and pass it to Add, which fixes its arrival frame with Resolve from the last
 * polled frame. Poll then moves out what is due and keeps the rest in script order.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <memory>

#include "platform/engine/App.h"
#include "platform/input/Input.h"

using Kind = InputEvent::Kind;

namespace {

InputEvent KeyEvent(Kind type, KeyCode key) {
    InputEvent event;
    event.Type = type;
    event.Key = key;
    return event;
}

InputEvent NamedEvent(Kind type, std::string name, float value = 0.0f) {
    InputEvent event;
    event.Type = type;
    event.Name = std::move(name);
    event.Value = value;
    return event;
}

InputEvent PointerEvent(Kind type, Vector2 position) {
    InputEvent event;
    event.Type = type;
    event.Position = position;
    return event;
}

}  // namespace

ScriptedInput& ScriptedInput::Install(App& app) {
    auto source = std::make_unique<ScriptedInput>();
    // Input takes ownership in the next step, while the object itself stays in place. The
    // reference is valid until the input's source is replaced, which a second Install on the same
    // app also does.
    ScriptedInput& ref = *source;
    Input::Install(app).SetSource(std::move(source));
    return ref;
}

void ScriptedInput::Add(InputEvent event, uint64_t frame) {
    // The frame is fixed now, not at the poll. After frame 7 was polled, Now and frame 3 both
    // become 8, while 20 stays 20.
    _script.push_back({Resolve(frame), std::move(event)});
}

void ScriptedInput::PressKey(KeyCode key, uint64_t frame) {
    Add(KeyEvent(Kind::KeyDown, key), frame);
}

void ScriptedInput::ReleaseKey(KeyCode key, uint64_t frame) {
    Add(KeyEvent(Kind::KeyUp, key), frame);
}

void ScriptedInput::TapKey(KeyCode key, uint64_t frame) {
    PressKey(key, frame);
    // The press frame is resolved before adding 1. With Now after frame 7 this gives press 8,
    // release 9; a plain frame + 1 would be 1, resolve to 8 and put both in one frame.
    ReleaseKey(key, Resolve(frame) + 1);
}

void ScriptedInput::PressButton(std::string name, uint64_t frame) {
    Add(NamedEvent(Kind::ButtonDown, std::move(name)), frame);
}

void ScriptedInput::ReleaseButton(std::string name, uint64_t frame) {
    Add(NamedEvent(Kind::ButtonUp, std::move(name)), frame);
}

void ScriptedInput::TapButton(std::string name, uint64_t frame) {
    // The name is copied here because the release below still needs it.
    PressButton(name, frame);
    ReleaseButton(std::move(name), Resolve(frame) + 1);
}

void ScriptedInput::SetAxis(std::string name, float value, uint64_t frame) {
    Add(NamedEvent(Kind::Axis, std::move(name), value), frame);
}

void ScriptedInput::MovePointer(Vector2 position, uint64_t frame) {
    Add(PointerEvent(Kind::PointerMove, position), frame);
}

void ScriptedInput::PressPointer(Vector2 position, uint64_t frame) {
    Add(PointerEvent(Kind::PointerDown, position), frame);
}

void ScriptedInput::ReleasePointer(Vector2 position, uint64_t frame) {
    Add(PointerEvent(Kind::PointerUp, position), frame);
}

void ScriptedInput::Click(Vector2 position, uint64_t frame) {
    PressPointer(position, frame);
    ReleasePointer(position, Resolve(frame) + 1);
}

void ScriptedInput::Type(std::string text, uint64_t frame) {
    InputEvent event;
    event.Type = Kind::Text;
    event.Text = std::move(text);
    Add(std::move(event), frame);
}

void ScriptedInput::Scroll(float notches, uint64_t frame) {
    InputEvent event;
    event.Type = Kind::Scroll;
    event.Value = notches;
    Add(std::move(event), frame);
}

void ScriptedInput::Poll(uint64_t frame, std::vector<InputEvent>& events) {
    _lastPolled = frame;
    // Looks at the frame number alone, so it still works in the erase below, after the events have
    // been moved out. Using <= also delivers changes whose frame was skipped.
    auto due = [frame](const Scheduled& s) { return s.Frame <= frame; };
    for (Scheduled& scheduled : _script) {
        if (due(scheduled)) {
            events.push_back(std::move(scheduled.Event));
        }
    }
    // remove_if keeps the order of the remaining entries, which changes due at the same frame rely
    // on.
    _script.erase(std::remove_if(_script.begin(), _script.end(), due), _script.end());
}
