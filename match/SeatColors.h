#pragma once

#include "platform/engine/Color.h"

// The colours that tell seats apart wherever a seat is shown: the ring under its hero, the
// foot of its name tag and the mark beside its row in the score list and the leaderboards.
// Seats 1..4 have the click race's lane colours; in a team game the team's colour takes the
// seat's place.
struct SeatColors {
    // Seat 1 red, 2 blue, 3 green, 4 yellow; any other seat white.
    static Color Seat(int seat);
    // Team 1 blue, team 2 red-orange; no team white.
    static Color Team(int team);
    // The mark of `seat` in a game where it plays for `team` (0: no team).
    static Color Mark(int seat, int team);
    // The mark of `seat` as the room's teams now stand.
    static Color Mark(int seat);
};
