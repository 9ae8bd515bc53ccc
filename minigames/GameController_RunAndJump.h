#pragma once

#include "minigames/GameController_Running.h"

// The running controller of the run-and-jump scene: every 2 to 6 seconds of play it
// network-instantiates an "obstacle" on the line y = -1.5, twelve units ahead of the scene
// mover, at a whole-number x.
class GameController_RunAndJump : public GameController_Running {
public:
    static constexpr const char* ObstacleTemplate = "obstacle";
    static constexpr float ObstacleY = -1.5f;
    static constexpr float ObstacleAhead = 12.0f;
    static constexpr float MinGap = 2.0f;
    static constexpr float MaxGap = 6.0f;

    // The obstacle's x for a mover at `moverX`: moverX + 12 to the nearest integer, a value
    // exactly halfway going to the even one.
    static float ObstacleX(float moverX);

protected:
    void ResetSpawnTime() override;
    void Spawn() override;
};
