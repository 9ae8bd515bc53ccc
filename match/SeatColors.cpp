/*
 * Maps seat and team numbers to fixed colours; the one-argument Mark looks up the seat's current
 * team and passes both numbers to the two-argument form.
 */
#include "match/SeatColors.h"

#include <array>

#include "match/GameServerSystem.h"

namespace {

constexpr std::array<Color, 4> Seats{{{0.898f, 0.282f, 0.302f, 1.0f},
                                      {0.243f, 0.545f, 1.0f, 1.0f},
                                      {0.188f, 0.643f, 0.424f, 1.0f},
                                      {1.0f, 0.824f, 0.247f, 1.0f}}};

}  // namespace

Color SeatColors::Seat(int seat) {
    // Seats count from 1 and the array from 0, so seat 4 reads Seats[3], while 0 or 5 fails the
    // range check and gets white.
    return seat >= 1 && seat <= static_cast<int>(Seats.size())
               ? Seats[static_cast<size_t>(seat - 1)]
               : Color::White();
}

Color SeatColors::Team(int team) {
    switch (team) {
        case 1:
            return {0.243f, 0.545f, 1.0f, 1.0f};
        case 2:
            return {1.0f, 0.42f, 0.243f, 1.0f};
        default:
            return Color::White();
    }
}

Color SeatColors::Mark(int seat, int team) {
    return team == 1 || team == 2 ? Team(team) : Seat(seat);
}

Color SeatColors::Mark(int seat) {
    return Mark(seat, GameServerSystem::GetTeam(seat));
}
