/*
 * Turns presses in the chooser into room settings: the number of games is written straight to the
 * room's custom properties, while the bot level goes through BotLevelChooser, which can refuse it.
 */
#include "lobby/GamePropertiesMenu.h"

#include "lobby/BotLevelChooser.h"
#include "match/Constants.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"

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
    // Closes without a room too; the number is then dropped.
    GetGameObject().SetActive(false);
}

void GamePropertiesMenu::SelectBotLevelButtonClicked(int32_t level) {
    // A refused level leaves the chooser open for another pick.
    if (BotLevelChooser::Choose(GetApp(), level)) {
        GetGameObject().SetActive(false);
    }
}
