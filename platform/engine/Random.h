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

    // Integer in [minInclusive, maxExclusive) from a source of uniform 64-bit words (rejection
    // keeps every value equally likely); minInclusive when the range is empty.
    template <class Bits>
    static int32_t IntFromBits(int32_t minInclusive, int32_t maxExclusive, Bits&& nextBits) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        const uint64_t span =
            static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
        uint64_t bits = nextBits();
        while (bits >= limit) {
            bits = nextBits();
        }
        return static_cast<int32_t>(minInclusive + static_cast<int64_t>(bits % span));
    }

    // Integer in [a, b) from the running app's generator.
    static int32_t Range(int32_t a, int32_t b);
    // Float in [a, b] (inclusive) from the running app's generator.
    static float Range(float a, float b);
    // Float in [0, 1] from the running app's generator, for chances.
    static float Value();

private:
    uint64_t _state[4] = {};
};
