#pragma once

#include <cstdint>

// Which input a mini-game scene reads for the local hero.
enum class PlayerControlType : int32_t {
    TopDown = 0,           // joystick axes
    Side = 1,              // joystick axes plus the jump button
    ClicksHorizontal = 2,  // one step to the right per tap
    ClicksVertical = 3,    // joystick axes
    TopDownIce = 4,        // joystick axes
};
