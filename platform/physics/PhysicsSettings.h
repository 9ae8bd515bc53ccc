#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Vector2.h"

// Project-wide physics data: gravity and which pairs of layers collide. Loaded from
// assets/physics.json:
//
//     { "gravity": [0, -9.81], "ignoredLayerPairs": [[6, 7], [7, 7]] }
//
// Every pair of layers collides unless listed. Bad entries are logged and skipped; a file that
// cannot be read gives the defaults.
class PhysicsSettings {
public:
    static constexpr int LayerCount = 32;
    // Ray casts never report colliders on this layer.
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but IgnoreRaycastLayer.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    // Rays and casts reach at most this far (world units); longer ones are shortened.
    static constexpr float MaxQueryDistance = 10000.0f;

    PhysicsSettings();

    // Settings from JSON text; `source` names the file in error lines.
    static PhysicsSettings FromJsonText(std::string_view text, std::string_view source);
    // Settings from a file; the defaults (with a logged error) when it is missing or broken.
    static PhysicsSettings LoadFile(const std::string& path);

    // Whether colliders on layers a and b may touch; false for layers outside 0..31.
    bool Collides(int a, int b) const;
    // Sets whether layers a and b collide (both directions); out-of-range layers are refused.
    void SetCollides(int a, int b, bool collide);
    // The layers that collide with `layer`, one bit per layer.
    uint32_t CollisionMask(int layer) const;

    Vector2 Gravity{0.0f, -9.81f};

private:
    std::array<uint32_t, LayerCount> _masks;
};
