#pragma once

#include <memory>

#include "match/OnlinePlayer.h"

// Orders roster entries by global score, ascending (for a stable sort of the roster).
class PlayersComparerGlobal {
public:
    // p1's global score minus p2's; 0 with a logged error ("Values are null") for a missing one.
    static int Compare(const OnlinePlayer* p1, const OnlinePlayer* p2);
    // Whether p1 sorts before p2.
    bool operator()(const std::shared_ptr<OnlinePlayer>& p1,
                    const std::shared_ptr<OnlinePlayer>& p2) const {
        return Compare(p1.get(), p2.get()) < 0;
    }
};
