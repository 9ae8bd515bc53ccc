#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"

class App;

// An input source that plays a script, for tests and simulations. Each change is due at a frame
// number (App frames count from 1) or, with Now, at the next frame; a change due at a frame
// that has passed arrives at the next frame. Changes due at the same frame arrive in the order
// they were scripted.
class ScriptedInput : public InputSource {
public:
    // The frame after the last one polled.
    static constexpr uint64_t Now = 0;

    // Installs Input on `app` (if needed) with a new scripted source, and returns the source.
    static ScriptedInput& Install(App& app);

    void PressKey(KeyCode key, uint64_t frame = Now);
    void ReleaseKey(KeyCode key, uint64_t frame = Now);
    // Presses at `frame` and releases one frame later.
    void TapKey(KeyCode key, uint64_t frame = Now);
    void PressButton(std::string name, uint64_t frame = Now);
    void ReleaseButton(std::string name, uint64_t frame = Now);
    void TapButton(std::string name, uint64_t frame = Now);
    void SetAxis(std::string name, float value, uint64_t frame = Now);
    void MovePointer(Vector2 position, uint64_t frame = Now);
    void PressPointer(Vector2 position, uint64_t frame = Now);
    void ReleasePointer(Vector2 position, uint64_t frame = Now);
    // Presses the pointer at `position` at `frame` and releases it there one frame later.
    void Click(Vector2 position, uint64_t frame = Now);
    void Type(std::string text, uint64_t frame = Now);
    // Turns the wheel by `notches` (positive: away from the person).
    void Scroll(float notches, uint64_t frame = Now);

    void Poll(uint64_t frame, std::vector<InputEvent>& events) override;

private:
    void Add(InputEvent event, uint64_t frame);
    // The frame at which a change scripted for `frame` arrives.
    uint64_t Resolve(uint64_t frame) const { return std::max(frame, _lastPolled + 1); }

    struct Scheduled {
        uint64_t Frame;
        InputEvent Event;
    };
    std::vector<Scheduled> _script;
    uint64_t _lastPolled = 0;
};
