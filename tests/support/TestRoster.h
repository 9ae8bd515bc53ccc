#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "match/Constants.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/Value.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"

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

// Registers the roster record on every app of `humans` and has the first, the room's master,
// give each its seat (1, 2, ... in the order given), as the loading scene does.
inline void AssignTestSeats(const std::vector<App*>& humans) {
    for (App* app : humans) {
        App::Scope scope(*app);
        OnlinePlayer::Register();
    }
    App::Scope scope(*humans.front());
    NetworkClient& master = GameSimulation::ClientOf(*humans.front());
    for (size_t i = 0; i < humans.size(); ++i) {
        const int actor = GameSimulation::ClientOf(*humans[i]).LocalActor();
        master.CurrentRoom()->GetPlayer(actor)->SetCustomProperties(
            {{Constants::OnlinePlayerID, static_cast<int32_t>(i + 1)}});
    }
}
