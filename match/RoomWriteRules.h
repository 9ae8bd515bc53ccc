#pragma once

#include "platform/net/client/NetworkTypes.h"

// Who writes the shared keys of Constants, declared to the room service when a room is made
// (RoomOptions' write rules). The master client writes everything; a member writes only the
// round points of its own seat ("local-score-N", which the owner of a hero awards for its
// pickups), and never the seat itself ("online-player-id"), even on its own properties.
class RoomWriteRules {
public:
    RoomWriteRules() = delete;

    // Sets the write rules of `options` to the game's.
    static void Declare(RoomOptions& options);
};
