/*
 * Fills a room's write rules: one local-score key per seat, tied to the seat property, which
 * itself is listed as master-written.
 */
#include "match/RoomWriteRules.h"

#include "match/Constants.h"

void RoomWriteRules::Declare(RoomOptions& options) {
    options.MemberRoomKeys.clear();
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        options.MemberRoomKeys.push_back(
            {Constants::GetPlayerLocalScoreKey(seat), Constants::OnlinePlayerID, seat});
    }
    options.MasterPlayerKeys = {Constants::OnlinePlayerID};
}
