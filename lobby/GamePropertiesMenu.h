#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

// The chooser of the match's number of games: each of its buttons passes a number, which the
// loading scene keeps for the match.
class GamePropertiesMenu : public Component {
public:
    void Bind(Operations& ops) override;

    // Sets the room's "max-game-number" to `number` and closes the chooser.
    void SelectGamesNumberButtonClicked(int32_t number);
};
