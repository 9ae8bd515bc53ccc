#pragma once

#include <cstdint>

// A seeded pseudo-random generator; every app owns one so that a seeded run repeats exactly.
// The static operations draw from the generator of the running app (App::Current()).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive);
    // Float in [minInclusive, maxInclusive], both bounds reachable.
    float NextFloat(float minInclusive, float maxInclusive);
    // Float in [0, 1], both bounds reachable.
    float NextValue();
    uint64_t NextBits();

    // Integer in [a, b) from the running app's generator.
    static int32_t Range(int32_t a, int32_t b);
    // Float in [a, b] (inclusive) from the running app's generator.
    static float Range(float a, float b);
    // Float in [0, 1] from the running app's generator, for chances.
    static float Value();

private:
    uint64_t _state[4] = {};
};
