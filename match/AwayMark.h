#pragma once

#include <string>

// How the screens mark a human whose connection is lost while the room keeps its seat.
class AwayMark {
public:
    static constexpr const char* Suffix = " (away)";

    // `nickname`, marked when `away`.
    static std::string Name(const std::string& nickname, bool away);
    // Whether the member of the running app's room in `seat` is away (false for a bot's seat
    // and outside a room).
    static bool SeatIsAway(int seat);
};
