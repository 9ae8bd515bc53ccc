/*
 * Counts a started time down once per frame and writes the rest into the Text found in Start;
 * without a Text the clock still runs.
 */
#include "match/Timer.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

void Timer::Start() {
    _text = GetComponent<Text>();
    if (_text == nullptr) {
        Log::Error("Timer on \"{}\": no Text on its object; add one", GetGameObject().Name());
    }
}

void Timer::Update() {
    if (!_working) {
        return;
    }
    _time -= Time::DeltaTime();
    std::string shown = "0";
    if (_time <= 0.0f) {
        _working = false;
    } else {
        shown = Format(_time);
    }
    if (_text != nullptr) {
        _text->SetText(std::move(shown));
    }
}

void Timer::StartTimer(float time) {
    _time = time;
    _working = true;
}

std::string Timer::Format(float seconds) {
    // Rounding before formatting settles ties: 0.25 becomes 2.5, then 3 tenths and "0.3", where
    // the format alone would give "0.2".
    double tenths = std::round(static_cast<double>(seconds) * 10.0);
    return fmt::format("{:.1f}", tenths / 10.0);
}
