/*
 * Moves race progress on by exactly one line: at 1, a 2 is taken while 1 and 3 are ignored.
 */
#include "heroes/RacingPlayerTracker.h"

void RacingPlayerTracker::TryToSetCheckIndex(int newIndex) {
    if (newIndex == Index + 1) {
        Index = newIndex;
    }
}
