#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/input/KeyCode.h"

// One change reported by an input source. Positions are screen points (top-left origin, y
// down).
struct InputEvent {
    enum class Kind {
        KeyDown,      // Key went down
        KeyUp,        // Key went up
        ButtonDown,   // virtual button Name went down ("JumpButton")
        ButtonUp,     // virtual button Name went up
        Axis,         // axis Name now reads Value
        PointerMove,  // the primary pointer is at Position
        PointerDown,  // the primary pointer went down at Position
        PointerUp,    // the primary pointer went up at Position
        Text,         // Text was typed (UTF-8)
        Scroll,       // the wheel turned by Value notches (positive: away from the person)
    };
    Kind Type = Kind::KeyDown;
    KeyCode Key = KeyCode::None;
    std::string Name;
    float Value = 0.0f;
    Vector2 Position;
    std::string Text;
};

// Where an app's input comes from: a window (keyboard, mouse, touch, gamepad, on-screen
// controls), a script in tests, or nothing. Input polls it once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends, in order, the changes since the last poll; `frame` is the app's frame number.
    virtual void Poll(uint64_t frame, std::vector<InputEvent>& events) = 0;
};
