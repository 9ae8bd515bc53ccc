/*
 * Keeps the layer matrix as one 32-bit mask per layer and fills it from JSON. A pair is stored in
 * the masks of both layers, so a lookup needs just one of them. Loading starts from the defaults
 * and applies the keys one by one; an entry that fails its checks is logged and leaves the others
 * in force.
 */
#include "platform/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsSettings::LayerCount;
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
    // All bits set: every pair collides until SetCollides clears it.
    _masks.fill(~0u);
}

bool PhysicsSettings::Collides(int a, int b) const {
    // The range checks come first because a bad layer would index outside the array, and a shift
    // by 32 or more is undefined.
    return ValidLayer(a) && ValidLayer(b) && (_masks[a] & (1u << b)) != 0;
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics layers must be 0..31, got {} and {}", a, b);
        return;
    }
    // For the pair 6, 7 this changes bit 7 of mask 6 and bit 6 of mask 7. For 7, 7 both lines
    // touch the same bit, which is harmless.
    if (collide) {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    } else {
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    }
}

uint32_t PhysicsSettings::CollisionMask(int layer) const {
    return ValidLayer(layer) ? _masks[layer] : 0u;
}

PhysicsSettings PhysicsSettings::FromJsonText(std::string_view text, std::string_view source) {
    PhysicsSettings settings;
    // The last argument turns exceptions off, so a syntax error gives a discarded value, caught
    // below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("{}: not a JSON object; using default physics settings", source);
        return settings;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "gravity") {
            if (value.is_array() && value.size() == 2 && value[0].is_number() &&
                value[1].is_number()) {
                settings.Gravity = {value[0].get<float>(), value[1].get<float>()};
            } else {
                Log::Error("{}: \"gravity\" must be [x, y]; keeping (0, -9.81)", source);
            }
        } else if (key == "ignoredLayerPairs") {
            if (!value.is_array()) {
                Log::Error("{}: \"ignoredLayerPairs\" must be a list of [a, b] pairs", source);
                // Skips this key alone; the remaining keys are still read.
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& pair = value[i];
                // The order matters: size and element types are tested before get<int>, which
                // throws on a string, for example.
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                    !pair[1].is_number_integer() || !ValidLayer(pair[0].get<int>()) ||
                    !ValidLayer(pair[1].get<int>())) {
                    Log::Error(
                        "{}: ignoredLayerPairs item {} must be [a, b] with layers 0..31; "
                        "skipped",
                        source, i);
                    continue;
                }
                settings.SetCollides(pair[0].get<int>(), pair[1].get<int>(), false);
            }
        } else {
            Log::Error("{}: unknown key \"{}\" (known: gravity, ignoredLayerPairs)", source, key);
        }
    }
    return settings;
}

PhysicsSettings PhysicsSettings::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Cannot read physics settings \"{}\"; using defaults (all layers collide)",
                   path);
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromJsonText(text.str(), path);
}
