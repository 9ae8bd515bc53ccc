/*
 * Builds the room property keys of a seat at run time; the builders share one range check, so seat
 * 3 gives "team-3" while seat 0 or 5 gives an empty string instead of a key for a seat that does
 * not exist.
 */
#include "match/Constants.h"

namespace {

// "<prefix><seat>" for a seat 1..MaxPlayersCount, else "".
std::string SeatKey(const char* prefix, int playerID) {
    if (playerID < 1 || playerID > Constants::MaxPlayersCount) {
        return "";
    }
    return prefix + std::to_string(playerID);
}

}  // namespace

std::string Constants::GetPlayerLocalScoreKey(int playerID) {
    return SeatKey("local-score-", playerID);
}

std::string Constants::GetPlayerGlobalScoreKey(int playerID) {
    return SeatKey("global-score-", playerID);
}

std::string Constants::GetPlayerLastGlobalScoreKey(int playerID) {
    return SeatKey("last-global-score-", playerID);
}

std::string Constants::GetPlayerTeamKey(int playerID) {
    return SeatKey("team-", playerID);
}
