/*
 * Builds short sound effects in code as 16-bit samples. Make picks a recipe by name and calls Note
 * once for each tone; each call appends to the same buffer, so the notes play one after another.
 * An unknown name gives an empty buffer.
 */
#include "platform/sdl/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

enum class Wave { Square, Sine, Saw };

// Appends a note: `hz` sliding to `toHz`, with a short attack and a linear release.
void Note(std::vector<int16_t>& out, Wave wave, float hz, float toHz, float seconds, float gain) {
    const int count = static_cast<int>(seconds * ClipSynth::SampleRate);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float f = hz + (toHz - hz) * t;
        // Adding up the phase keeps the wave continuous while the pitch slides; "back" passes
        // through 650 Hz halfway from 900 to 400.
        phase += f / ClipSynth::SampleRate;
        const double cycle = phase - std::floor(phase);
        float v = 0.0f;
        switch (wave) {
            case Wave::Square:
                v = cycle < 0.5 ? 1.0f : -1.0f;
                break;
            case Wave::Sine:
                v = static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
                break;
            case Wave::Saw:
                v = static_cast<float>(2.0 * cycle - 1.0);
                break;
        }
        // The first 80 samples rise from silence, which avoids a click at the start. The release
        // falls to almost nothing by the last sample, so notes join without a jump.
        const float attack = std::min(1.0f, static_cast<float>(i) / 80.0f);
        const float envelope = attack * (1.0f - t);
        // Clamping before scaling keeps the value within 32000 either way, which fits int16_t.
        out.push_back(
            static_cast<int16_t>(std::clamp(v * envelope * gain, -1.0f, 1.0f) * 32000.0f));
    }
}

}  // namespace

std::vector<int16_t> ClipSynth::Make(std::string_view name) {
    std::vector<int16_t> out;
    if (name == "click") {
        Note(out, Wave::Square, 1200.0f, 1200.0f, 0.01f, 0.35f);
    } else if (name == "back") {
        Note(out, Wave::Square, 900.0f, 400.0f, 0.08f, 0.3f);
    } else if (name == "fail") {
        Note(out, Wave::Saw, 140.0f, 90.0f, 0.35f, 0.4f);
    } else if (name == "score") {
        Note(out, Wave::Sine, 660.0f, 660.0f, 0.09f, 0.5f);
        Note(out, Wave::Sine, 990.0f, 990.0f, 0.14f, 0.5f);
    } else if (name == "tick") {
        Note(out, Wave::Sine, 880.0f, 880.0f, 0.06f, 0.5f);
    } else if (name == "go") {
        Note(out, Wave::Square, 1320.0f, 1320.0f, 0.25f, 0.3f);
    } else if (name == "win") {
        // Four rising notes of 0.12 seconds each, about 0.48 seconds together.
        for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) {
            Note(out, Wave::Sine, hz, hz, 0.12f, 0.5f);
        }
    }
    return out;
}
