#include "match/LeaveRoomAndLoadMenu.h"

#include "platform/engine/App.h"
#include "platform/engine/Operations.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"

void LeaveRoomAndLoadMenu::Bind(Operations& ops) {
    ops.Call("Leave", &LeaveRoomAndLoadMenu::Leave);
}

void LeaveRoomAndLoadMenu::Leave() {
    if (Network::InRoom()) {
        Network::Client()->LeaveRoom();
    }
    GetApp().LoadScene("MainMenuScene");
}
