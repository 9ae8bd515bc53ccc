/*
 * Shows one room entry as a label and keeps a copy of it, so that a click joins the room by the
 * stored name.
 */
#include "lobby/RoomListingCell.h"

#include <string>

#include "lobby/GameConnectionMenuController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Text.h"

void RoomListingCell::Fields(FieldVisitor& fields) {
    fields("_nameText", _nameText);
}

void RoomListingCell::Bind(Operations& ops) {
    ops.Call("JoinClicked", &RoomListingCell::JoinClicked);
}

void RoomListingCell::SetRoomInfo(const RoomInfo& entry) {
    _roomInfo = entry;
    if (Text* label = _nameText.Get()) {
        label->SetPlainText(true);
        label->SetText(entry.Name + " (" + std::to_string(entry.PlayerCount) + "/" +
                       std::to_string(entry.MaxPlayers) + " players)");
    }
}

void RoomListingCell::JoinClicked() {
    // The name is empty until SetRoomInfo has supplied one, and such a row ignores the click. The
    // bot flag is cleared before the join request goes out.
    if (NetworkClient* client = Network::Client(); client != nullptr && !_roomInfo.Name.empty()) {
        GameConnectionMenuController::SetIsBotGame(false);
        client->JoinRoom(_roomInfo.Name);
    }
}
