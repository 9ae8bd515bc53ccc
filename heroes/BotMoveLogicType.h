#pragma once

#include <cstdint>

// Which movement strategy the bots of a scene get (set per scene on the hero spawner).
enum class BotMoveLogicType : int32_t {
    Collect = 0,
    Running = 1,
    Awoiding = 2,
    MoveToNearlestPoint = 3,
    Clicker = 4,
    RacingWithCheckPoints = 5,
    TagGame = 6,
    FlappyBird = 7,
};
