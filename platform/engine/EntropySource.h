#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Random.h"

class App;

// Random numbers that nobody may guess or foresee (room codes, secrets). They come from the
// system's entropy, never from the app's seeded Random, so drawing them leaves a seeded match
// unchanged and two processes started with the same seed still draw different numbers. An
// in-process run that must repeat exactly installs a seeded source instead.
class EntropySource {
public:
    // Draws from the system's entropy (getrandom through std::random_device).
    EntropySource() = default;
    // Draws a repeatable series from `seed`; for in-process runs and tests only.
    explicit EntropySource(uint64_t seed) : _seeded(Random(seed)) {}

    // The app's installed source; an app without one gets one over the system's entropy.
    static EntropySource& Of(App& app);

    uint64_t NextBits();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive);

private:
    std::optional<Random> _seeded;
};
