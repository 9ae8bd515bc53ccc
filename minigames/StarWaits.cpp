/*
 * Plans waits one by one, using the running total and the previous pick to decide when a quick one
 * may come.
 */
#include "minigames/StarWaits.h"

#include "platform/engine/Random.h"

float StarWaits::Next() {
    float wait = Random::Range(0.3f, 0.6f);
    if (_totalWaitTime >= QuickAfter && !_previousWasFast && Random::Value() < QuickChance) {
        wait = Random::Range(0.1f, 0.3f);
        _previousWasFast = true;
    } else {
        _previousWasFast = false;
    }
    _totalWaitTime += wait;
    return wait;
}
