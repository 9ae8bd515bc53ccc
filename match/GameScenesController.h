#pragma once

#include <string>
#include <vector>

// The draw list of mini-game scenes of the running app (kept on the master client from the
// start of a match to its end). Draws use the app's seeded random generator.
class GameScenesController {
public:
    GameScenesController() = delete;

    // The names of the 23 mini-game scenes, in their fixed order.
    static const std::vector<std::string>& AllScenes();
    // The scenes not drawn yet in this match.
    static std::vector<std::string>& ScenesNotPlayed();
    // Refills the draw list with all 23 scenes.
    static void Reset();
    // Draws a scene uniformly at random and removes it from the list; football is never
    // returned to a room of three players (it is dropped from the list instead). "" (logged)
    // when the list is exhausted.
    static std::string GetNextGameNameAndRemoveFromList(int playersCount);
};
