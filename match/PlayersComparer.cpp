/*
 * Compares two roster entries by local score through subtraction: 3 against 5 gives -2, so the
 * first sorts earlier.
 */
#include "match/PlayersComparer.h"

#include "platform/engine/Log.h"

int PlayersComparer::Compare(const OnlinePlayer* p1, const OnlinePlayer* p2) {
    if (p1 == nullptr || p2 == nullptr) {
        Log::Error("PlayersComparer: Values are null; the roster must hold four records");
        return 0;
    }
    return p1->GetScore() - p2->GetScore();
}
