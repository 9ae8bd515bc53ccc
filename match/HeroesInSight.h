#pragma once

#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/ui/UiRect.h"

class Scene;

// Keeps interface panels off the heroes that players look for: the screen boxes of the heroes
// in play ("Player"), each as drawn (its body and the sprites it carries, at their scale) with
// its name tag and the local hero's pointer above it, and the
// choice of a free place for a panel among the places it may take.
namespace HeroesInSight {

// The heroes' boxes on the app's screen, through the scene's main camera (none without one).
std::vector<UiBox> Boxes(const Scene& scene);
// Whether `box` overlaps any of `heroes`.
bool Covers(const UiBox& box, const std::vector<UiBox>& heroes);
// Moves `rect` to the first of `spots` (its positions) where it covers none of the heroes and
// returns true; where every spot covers one, leaves it where it was and returns false.
bool MoveToFreeSpot(UiRect& rect, const std::vector<Vector2>& spots,
                    const std::vector<UiBox>& heroes);

}  // namespace HeroesInSight
