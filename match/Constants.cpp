/*
 * Builds the per-seat property keys and hands them out by reference. Each getter keeps its own
 * table, filled on its first call and unchanged afterwards, so later calls only index into it and
 * the references stay good while the program runs.
 */
#include "match/Constants.h"

#include <array>

namespace {

// The keys "<prefix><seat>" of seats 1..MaxPlayersCount at their seat, "" at 0; made once, as
// scores and teams are read every frame.
using SeatKeyTable = std::array<std::string, Constants::MaxPlayersCount + 1>;

// The loop starts at 1, which leaves entry 0 empty for SeatKey to fall back on.
SeatKeyTable MakeSeatKeys(const char* prefix) {
    SeatKeyTable keys;
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        keys[static_cast<size_t>(seat)] = prefix + std::to_string(seat);
    }
    return keys;
}

const std::string& SeatKey(const SeatKeyTable& keys, int playerID) {
    // Guards the array index: seat 3 reads entry 3, while 0, 5 or -1 all read entry 0.
    const bool seat = playerID >= 1 && playerID <= Constants::MaxPlayersCount;
    return keys[seat ? static_cast<size_t>(playerID) : 0];
}

}  // namespace

const std::string& Constants::GetPlayerLocalScoreKey(int playerID) {
    static const SeatKeyTable keys = MakeSeatKeys("local-score-");
    return SeatKey(keys, playerID);
}

const std::string& Constants::GetPlayerGlobalScoreKey(int playerID) {
    static const SeatKeyTable keys = MakeSeatKeys("global-score-");
    return SeatKey(keys, playerID);
}

const std::string& Constants::GetPlayerLastGlobalScoreKey(int playerID) {
    static const SeatKeyTable keys = MakeSeatKeys("last-global-score-");
    return SeatKey(keys, playerID);
}

const std::string& Constants::GetPlayerTeamKey(int playerID) {
    static const SeatKeyTable keys = MakeSeatKeys("team-");
    return SeatKey(keys, playerID);
}
