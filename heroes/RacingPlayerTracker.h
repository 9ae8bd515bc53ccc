#pragma once

#include "platform/engine/Component.h"

// A hero's progress in a lap race, kept on the master client: the last check line crossed in
// order and the laps completed.
class RacingPlayerTracker : public Component {
public:
    // Takes `newIndex` only when it is the next line in order.
    void TryToSetCheckIndex(int newIndex);

    int Index = 0;
    int Laps = 0;
};
