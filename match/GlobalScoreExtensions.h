#pragma once

class NetworkPlayer;

namespace Brimvale::Net::UtilityScripts {

// A per-player global score kept in the player property "global-score".
class GlobalScoreExtensions {
public:
    GlobalScoreExtensions() = delete;

    // Writes `newScore`.
    static void SetGlobalScore(NetworkPlayer& player, int newScore);
    // Writes the current score plus `scoreToAddToCurrent`.
    static void AddGlobalScore(NetworkPlayer& player, int scoreToAddToCurrent);
    // The stored score; 0 when absent.
    static int GetGlobalScore(const NetworkPlayer& player);
};

}  // namespace Brimvale::Net::UtilityScripts
