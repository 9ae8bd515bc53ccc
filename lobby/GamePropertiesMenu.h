#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

// The room master's chooser of the match: the number of games (each of its buttons passes a
// number, which the loading scene keeps for the match) and how well the bots play.
class GamePropertiesMenu : public Component {
public:
    void Bind(Operations& ops) override;

    // Sets the room's "max-game-number" to `number` and closes the chooser.
    void SelectGamesNumberButtonClicked(int32_t number);
    // Sets the room's "bot-level" (-1 easy, 0 normal, 1 hard; others are refused, logged),
    // remembers it as the player's choice and closes the chooser.
    void SelectBotLevelButtonClicked(int32_t level);
};
