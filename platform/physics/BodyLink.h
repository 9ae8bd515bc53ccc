#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Vector2.h"

class Transform;

// What a body of the world knows of its scene object; stored in the body's user data. The
// world moves the body to its Transform when code changed the Transform (Version differs from
// the one last seen) and, after a step, writes moving bodies back to it.
struct BodyLink {
    Transform* Owner = nullptr;
    uint64_t SyncedVersion = 0;
    // The body's rotation never changes its Transform (rotation locked).
    bool KeepRotation = false;
    // A move-to asked for the next step.
    std::optional<Vector2> MoveTarget;
};
