#pragma once

#include "platform/engine/Component.h"

// A plain leave button's behaviour: leave the room, then load "MainMenuScene" here.
class LeaveRoomAndLoadMenu : public Component {
public:
    void Bind(Operations& ops) override;

    // Leaves the room (when in one) and loads the main menu locally.
    void Leave();
};
