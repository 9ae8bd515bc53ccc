#include "lobby/GamePropertiesMenu.h"

#include "match/BotLevel.h"
#include "match/Constants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/Network.h"

void GamePropertiesMenu::Bind(Operations& ops) {
    ops.Rpc("SelectGamesNumberButtonClicked", &GamePropertiesMenu::SelectGamesNumberButtonClicked,
            From::Nobody);
    ops.Rpc("SelectBotLevelButtonClicked", &GamePropertiesMenu::SelectBotLevelButtonClicked,
            From::Nobody);
}

void GamePropertiesMenu::SelectGamesNumberButtonClicked(int32_t number) {
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(Hashtable{{Constants::MaxGameNumberProp, Value(number)}});
    }
    GetGameObject().SetActive(false);
}

void GamePropertiesMenu::SelectBotLevelButtonClicked(int32_t level) {
    if (level < static_cast<int32_t>(BotLevel::Easy) ||
        level > static_cast<int32_t>(BotLevel::Hard)) {
        Log::Error("GamePropertiesMenu: bot level {} refused; a button passes -1, 0 or 1", level);
        return;
    }
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(Hashtable{{Constants::BotLevelProp, Value(level)}});
    }
    GetGameObject().SetActive(false);
}
