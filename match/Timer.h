#pragma once

#include <string>

#include "platform/engine/Component.h"

class Text;

// A text clock on an object with a Text: once started it counts down by the frame time and
// shows the seconds left as "0.0", and "0" when time is up. Display only.
class Timer : public Component {
public:
    void Start() override;
    void Update() override;

    // Starts the clock with `time` seconds.
    void StartTimer(float time);
    bool Working() const { return _working; }
    float TimeLeft() const { return _time; }

    // `seconds` as shown by a running clock: one decimal, rounded half away from zero.
    static std::string Format(float seconds);

private:
    float _time = 0.0f;
    bool _working = false;
    Text* _text = nullptr;
};
