/*
 * Keeps a running score in one custom property of a network player; adding reads the stored value
 * and writes the sum through the same setter.
 */
#include "match/GlobalScoreExtensions.h"

#include "match/PlayerGlobalScores.h"
#include "platform/net/client/NetworkPlayer.h"

namespace Brimvale::Net::UtilityScripts {

void GlobalScoreExtensions::SetGlobalScore(NetworkPlayer& player, int newScore) {
    player.SetCustomProperties(
        Hashtable{{PlayerGlobalScores::PlayerGlobalScoreProp, Value(int32_t{newScore})}});
}

void GlobalScoreExtensions::AddGlobalScore(NetworkPlayer& player, int scoreToAddToCurrent) {
    SetGlobalScore(player, GetGlobalScore(player) + scoreToAddToCurrent);
}

int GlobalScoreExtensions::GetGlobalScore(const NetworkPlayer& player) {
    const Value* value = player.CustomProperties().Find(PlayerGlobalScores::PlayerGlobalScoreProp);
    // A missing property and one that is not an integer both count as 0, so a first AddGlobalScore
    // of 5 writes 5.
    std::optional<int64_t> score = value != nullptr ? value->AsInteger() : std::nullopt;
    return static_cast<int>(score.value_or(0));
}

}  // namespace Brimvale::Net::UtilityScripts
