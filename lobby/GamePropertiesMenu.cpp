/*
 * Stores the number passed by the pressed button in the current room's custom properties, then
 * hides the chooser.
 */
#include "lobby/GamePropertiesMenu.h"

#include "match/Constants.h"
#include "platform/engine/Operations.h"
#include "platform/net/Network.h"

void GamePropertiesMenu::Bind(Operations& ops) {
    ops.Rpc("SelectGamesNumberButtonClicked", &GamePropertiesMenu::SelectGamesNumberButtonClicked,
            From::Nobody);
}

void GamePropertiesMenu::SelectGamesNumberButtonClicked(int32_t number) {
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(Hashtable{{Constants::MaxGameNumberProp, Value(number)}});
    }
    // The chooser closes even when there is no current room and nothing was stored.
    GetGameObject().SetActive(false);
}
