/*
 * Finds and labels players who have dropped out of a room that still lists them.
 */
#include "match/AwayMark.h"

#include "match/GameServerSystem.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"

std::string AwayMark::Name(const std::string& nickname, bool away) {
    return away ? nickname + Suffix : nickname;
}

bool AwayMark::SeatIsAway(int seat) {
    const NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr) {
        return false;
    }
    for (const auto& [actor, player] : room->Players()) {
        // Both tests must hold for the same player, so a connected player in this seat doesn't
        // count as away.
        if (player->IsInactive() && GameServerSystem::GetID(*player) == seat) {
            return true;
        }
    }
    return false;
}
