#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How well the bots of a room play, as the room's master chooses it (the room property
// "bot-level"; missing reads as Normal, the bots as the rules make them). Easy bots move slower
// and notice things later; hard bots move at a hero's full stick, react sooner and jump sooner.
enum class BotLevel : int32_t {
    Easy = -1,
    Normal = 0,
    Hard = 1,
};

// "easy", "normal" or "hard"; nullopt for any other text.
std::optional<BotLevel> BotLevelFromName(std::string_view name);
const char* BotLevelName(BotLevel level);
// The level the current room holds; Normal outside a room, when missing or out of range.
BotLevel RoomBotLevel();
