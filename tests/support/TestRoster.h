#pragma once

#include <functional>
#include <memory>
#include <string>

#include "match/Constants.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/Value.h"

// The "players-list" value of a four-seat match for tests that skip the loading scene: seats
// 1..humans are humans, the others bots; `nickname` names each seat, every seat has `skin`.
inline Value TestRoster(int humans,
                        const std::function<std::string(int seat, bool isBot)>& nickname,
                        int16_t skin = 0) {
    ValueArray roster;
    for (int16_t seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        auto player = std::make_shared<OnlinePlayer>();
        player->ID = seat;
        player->IsBot = seat > humans ? 1 : 0;
        player->Nickname = nickname(seat, player->IsBot != 0);
        player->Skin = skin;
        roster.push_back(Value::Custom(OnlinePlayer::TypeCode, player));
    }
    return Value(std::move(roster));
}
