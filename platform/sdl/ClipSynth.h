#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The game's short sounds, synthesised: 16-bit mono samples at 44.1 kHz for "click", "back",
// "fail", "score", "tick", "go" and "win". Empty for any other name.
class ClipSynth {
public:
    static constexpr int SampleRate = 44100;
    static std::vector<int16_t> Make(std::string_view name);
};
