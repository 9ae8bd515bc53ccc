#pragma once

#include <optional>

#include "platform/engine/Vector2.h"

class Scene;

// Where the heroes of a round are in play: the part of the world that the scene's main camera
// shows (over the whole limit of a camera that follows the local hero, so that the area is the
// same on every client), widened by Margin. It is open upwards: a hero above the view comes
// back down, or climbs ahead of a scroll that goes up. A hero beyond its left, right or bottom
// edge has left the play (fallen into the void, or climbed out of the course).
class PlayArea {
public:
    // How far beyond the view's edges a hero's origin may go, in world units: a little more
    // than a hero's size, so that a hero leaves only once it is wholly out of sight.
    static constexpr float Margin = 1.5f;

    // The area of `scene` at this moment; nullopt in a scene without a camera.
    static std::optional<PlayArea> Of(const Scene& scene);

    // Whether `point` is in play.
    bool Contains(Vector2 point) const;

    float Left = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};
