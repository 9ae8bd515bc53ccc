/*
 * Implements a seeded generator whose integer and float draws all consume words from NextBits, so
 * the order of draws decides the results. The static operations use the running app's generator
 * and so share its sequence.
 */
#include "platform/engine/Random.h"

#include "platform/engine/App.h"

namespace {

// Advances x through the reference, so successive calls give different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Needs k from 1 to 63, since shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // The four words differ even for seed 0, so the state is never all zero, from which NextBits
    // would return only zeros.
    for (uint64_t& word : _state) {
        word = SplitMix(seed);
    }
}

// xoshiro256**: fast, well distributed, and identical on every platform.
uint64_t Random::NextBits() {
    uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int32_t Random::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    return IntFromBits(minInclusive, maxExclusive, [this] { return NextBits(); });
}

float Random::NextValue() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    constexpr uint64_t steps = (1ull << 24) - 1;
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(steps);
}

float Random::NextFloat(float minInclusive, float maxInclusive) {
    // Returning the bound itself at 1 avoids rounding in the formula below.
    float t = NextValue();
    if (t >= 1.0f) {
        return maxInclusive;
    }
    return minInclusive + (maxInclusive - minInclusive) * t;
}

int32_t Random::Range(int32_t a, int32_t b) {
    return App::Require().GetRandom().NextInt(a, b);
}

float Random::Range(float a, float b) {
    return App::Require().GetRandom().NextFloat(a, b);
}

float Random::Value() {
    return App::Require().GetRandom().NextValue();
}
