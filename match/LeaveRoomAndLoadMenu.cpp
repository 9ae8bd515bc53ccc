/*
 * Handles a leave button: it asks to leave the room, then loads the menu without waiting for a
 * callback.
 */
#include "match/LeaveRoomAndLoadMenu.h"

#include "lobby/GameConnectionMenuController.h"
#include "platform/engine/App.h"
#include "platform/engine/Operations.h"

void LeaveRoomAndLoadMenu::Bind(Operations& ops) {
    ops.Call("Leave", &LeaveRoomAndLoadMenu::Leave);
}

void LeaveRoomAndLoadMenu::Leave() {
    GameConnectionMenuController::LeaveRoom();
    GetApp().LoadScene("MainMenuScene");
}
