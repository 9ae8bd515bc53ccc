#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/net/client/NetworkCallbacks.h"

// Shows which game of the match is played, "Game 3 / 10", on the text label of its own object;
// refreshed before its first frame and on every change of room properties.
class GameNumberText : public Component, public NetworkCallbacks {
public:
    void Start() override;
    void OnRoomPropertiesUpdate(const Hashtable& changed) override;

    // The caption for these room properties; a missing number shows as "-".
    static std::string Caption(const Hashtable& properties);

private:
    void Refresh();
};
