/*
 * Compares two roster entries by global score through subtraction: 12 against 7 gives 5, so the
 * second sorts earlier.
 */
#include "match/PlayersComparerGlobal.h"

#include "platform/engine/Log.h"

int PlayersComparerGlobal::Compare(const OnlinePlayer* p1, const OnlinePlayer* p2) {
    if (p1 == nullptr || p2 == nullptr) {
        Log::Error("PlayersComparerGlobal: Values are null; the roster must hold four records");
        return 0;
    }
    return p1->GetGlobalScore() - p2->GetGlobalScore();
}
