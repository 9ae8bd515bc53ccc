/*
 * Converts bot levels between enum, text and room property, with Normal as the fallback when
 * reading the room.
 */
#include "match/BotLevel.h"

#include "match/Constants.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkRoom.h"

std::optional<BotLevel> BotLevelFromName(std::string_view name) {
    // Compares against BotLevelName, so the spellings live in one place; the match is exact, and
    // "Easy" is refused.
    for (BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        if (name == BotLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

const char* BotLevelName(BotLevel level) {
    switch (level) {
        case BotLevel::Easy:
            return "easy";
        case BotLevel::Hard:
            return "hard";
        case BotLevel::Normal:
            break;
    }
    return "normal";
}

BotLevel RoomBotLevel() {
    NetworkRoom* room = Network::CurrentRoom();
    const Value* value =
        room != nullptr ? room->CustomProperties().Find(Constants::BotLevelProp) : nullptr;
    const int64_t level = value != nullptr ? value->AsInteger().value_or(0) : 0;
    // Compares numbers before choosing a level, so a stored 7 becomes Normal and not an enum value
    // without a name.
    return level == static_cast<int64_t>(BotLevel::Easy)   ? BotLevel::Easy
           : level == static_cast<int64_t>(BotLevel::Hard) ? BotLevel::Hard
                                                           : BotLevel::Normal;
}
