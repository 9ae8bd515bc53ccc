#pragma once

#include <cstdint>
#include <string>

class App;

// A digest of what one client simulates, for telling two runs apart: every scene object still
// alive, in creation order, with its name, whether it is active, its transform (local position,
// rotation and scale) and, where it has a Rigidbody2D, the body's type, world position and
// linear and angular velocity; then the properties of the room the client is in, in their byte
// form (keys in order). Floats count by their bits, so any difference in them shows. Runs with
// the same digest did the same, up to the odds of a 64-bit collision.
class StateHash {
public:
    // The digest of `app`'s state now (FNV-1a, 64 bits, over the byte form above).
    static uint64_t Of(App& app);
    // `hash` continued with the bytes of `next`: a digest of a sequence of states.
    static uint64_t Fold(uint64_t hash, uint64_t next);
    // A digest as 16 lower-case hexadecimal digits.
    static std::string ToHex(uint64_t hash);
};
