/*
 * Draws 64-bit values from a seeded generator if there is one, else from the system, and derives
 * bounded integers from them.
 */
#include "platform/engine/EntropySource.h"

#include <memory>
#include <random>

#include "platform/engine/App.h"

EntropySource& EntropySource::Of(App& app) {
    if (auto* installed = app.Find<EntropySource>()) {
        return *installed;
    }
    return app.Install(std::make_unique<EntropySource>());
}

uint64_t EntropySource::NextBits() {
    if (_seeded) {
        return _seeded->NextBits();
    }
    std::random_device entropy;
    // Two 32-bit draws fill the upper and lower halves.
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

int32_t EntropySource::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    return Random::IntFromBits(minInclusive, maxExclusive, [this] { return NextBits(); });
}
