#pragma once

namespace Brimvale::Net::UtilityScripts {

// The player property of a per-player global score (not used by the match flow).
class PlayerGlobalScores {
public:
    PlayerGlobalScores() = delete;

    static constexpr const char* PlayerGlobalScoreProp = "global-score";
};

}  // namespace Brimvale::Net::UtilityScripts
