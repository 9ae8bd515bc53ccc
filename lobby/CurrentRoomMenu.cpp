/*
 * Drives the room screen from two sides: clicks change the local player's readiness or the room,
 * and network callbacks bring the screen back in line. Readiness travels as a player property; its
 * update marks that player's row and, on the master, has the start button judged again. Arrange
 * sets the screen up for this client's role, on enabling and again when it becomes master.
 * StartClicked repeats the conditions itself, and leaving is completed in OnLeftRoom, whatever
 * caused it.
 */
#include "lobby/CurrentRoomMenu.h"

#include <algorithm>

#include "lobby/KickedRooms.h"
#include "lobby/MainMenuPanelsController.h"
#include "lobby/PlayerListingCell.h"
#include "lobby/PlayerListingsMenu.h"
#include "lobby/SessionController.h"
#include "match/Constants.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void SetLocalReady(bool ready) {
    if (NetworkPlayer* local = Network::LocalPlayer()) {
        local->SetCustomProperties(Hashtable{{Constants::PlayerReady, Value(ready)}});
    }
}

}  // namespace

void CurrentRoomMenu::Fields(FieldVisitor& fields) {
    fields("_startButton", _startButton);
    fields("_readyButton", _readyButton);
    fields("_heroPropertiesMenu", _heroPropertiesMenu);
    fields("_gamePropertiesMenu", _gamePropertiesMenu);
    fields("_roomCodeText", _roomCodeText);
}

void CurrentRoomMenu::Bind(Operations& ops) {
    ops.Call("StartClicked", &CurrentRoomMenu::StartClicked);
    ops.Call("ReadyClicked", &CurrentRoomMenu::ReadyClicked);
    ops.Call("CopyRoomNameClicked", &CurrentRoomMenu::CopyRoomNameClicked);
    ops.Call("LeaveClicked", &CurrentRoomMenu::LeaveClicked);
    ops.Call("OpenHeroPropertiesClicked", &CurrentRoomMenu::OpenHeroPropertiesClicked);
    ops.Call("OpenGamePropertiesClicked", &CurrentRoomMenu::OpenGamePropertiesClicked);
}

void CurrentRoomMenu::OnEnable() {
    Arrange();
    NetworkRoom* room = Network::CurrentRoom();
    // Empty when there is no room, which OnLeftRoom takes as nothing to remember.
    _roomName = room != nullptr ? room->Name() : std::string();
    if (Text* code = _roomCodeText.Get(); code != nullptr && room != nullptr) {
        code->SetText("<size=20>Room code:</size> " + room->Name());
    }
}

void CurrentRoomMenu::OnMasterClientSwitched(NetworkPlayer& newMaster) {
    // Arranging on a switch between two other clients would set _isReady back to false while the
    // published readiness stayed as it was.
    if (newMaster.IsLocal()) {
        Arrange();
    }
}

void CurrentRoomMenu::Arrange() {
    const bool master = Network::IsMasterClient();
    if (GameObject* start = _startButton.Get()) {
        start->SetActive(master);
    }
    if (GameObject* ready = _readyButton.Get()) {
        ready->SetActive(!master);
    }
    if (master) {
        UpdateStartButton();
        // The master has no ready button to press, so its readiness is published for it.
        SetLocalReady(true);
    } else {
        _isReady = false;
        UpdateReadyButton();
    }
}

void CurrentRoomMenu::OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) {
    const Value* ready = changed.Find(Constants::PlayerReady);
    // Other player properties arrive through this callback too; without readiness among the
    // changes there is nothing to redo.
    if (ready == nullptr) {
        return;
    }
    if (auto* list = GetScene().FindObjectOfType<PlayerListingsMenu>()) {
        for (PlayerListingCell* row : list->PlayerCells()) {
            if (row->Actor() == player.ActorNumber()) {
                const bool* flag = ready->TryGet<bool>();
                // A value that is not a bool counts as not ready.
                row->SetIsReady(flag != nullptr && *flag);
                break;
            }
        }
    }
    // Done even when no listing or row was found, because the start button depends on the
    // session's readiness and not on the rows.
    if (Network::IsMasterClient()) {
        UpdateStartButton();
    }
}

void CurrentRoomMenu::OnPlayerActivityChanged(NetworkPlayer&) {
    if (Network::IsMasterClient()) {
        UpdateStartButton();
    }
}

void CurrentRoomMenu::OnPlayerLeftRoom(NetworkPlayer&) {
    if (Network::IsMasterClient()) {
        // The player who left may have been the last one not ready or away, so the button can
        // become usable here.
        UpdateStartButton();
    }
}

void CurrentRoomMenu::OnLeftRoom() {
    const NetworkClient* client = Network::Client();
    // All of these must hold before the room is remembered: a leave with the connection still up,
    // or a connection lost for another cause, is not recorded.
    if (client != nullptr && !client->IsConnectedAndReady() && !_roomName.empty() &&
        client->LastDisconnectCause() == DisconnectCause::ClosedByMaster) {
        KickedRooms::Remember(_roomName);
        // The remembered friend is a member of that room: a later run's search must not
        // lead back into it either.
        Preferences::Of(GetApp()).DeleteKey(SessionController::FriendIdKey);
    }
    if (auto* panels = GetScene().FindObjectOfType<MainMenuPanelsController>()) {
        // A client that is still connected can join another room at once; otherwise it has to go
        // through the login panel first.
        if (Network::IsConnectedAndReady()) {
            panels->ShowJoinPanel();
        } else {
            panels->ShowLoginPanel();
        }
    }
}

void CurrentRoomMenu::StartClicked() {
    NetworkRoom* room = Network::CurrentRoom();
    // The button's state is not enough to go by: UpdateStartButton does not look at the player
    // count, so a master alone in the room is turned back here.
    if (room == nullptr || !Network::IsMasterClient() || !ArePlayersCountEnough() ||
        !SessionController::AreEverybodyReady() || !IsNobodyAway()) {
        return;
    }
    // Closed and hidden before the load, so that nobody joins a room whose round is already
    // starting.
    room->SetIsOpen(false);
    room->SetIsVisible(false);
    // Has to follow the readiness check above, which it would otherwise make fail; it keeps this
    // round's readiness from counting for the next.
    SessionController::ResetParamToAllPlayers(Constants::PlayerReady);
    SessionController::AddEveryBodyInTheRoomToTheFriendsList();
    Network::LoadLevel(LoadingScene);
}

void CurrentRoomMenu::ReadyClicked() {
    if (Network::IsMasterClient()) {
        // Arrange published the master as ready, and a toggle here would withdraw that with no
        // ready button shown to restore it.
        return;
    }
    _isReady = !_isReady;
    // The local flag is flipped first and the button drawn from it, so the player sees the change
    // without waiting for the network.
    SetLocalReady(_isReady);
    UpdateReadyButton();
}

void CurrentRoomMenu::CopyRoomNameClicked() {
    if (NetworkRoom* room = Network::CurrentRoom()) {
        Device::Of(GetApp()).SetClipboard(room->Name());
    }
}

void CurrentRoomMenu::LeaveClicked() {
    if (Network::InRoom()) {
        // Only asks to leave; the change of panel waits for OnLeftRoom.
        Network::Client()->LeaveRoom();
    }
}

void CurrentRoomMenu::OpenHeroPropertiesClicked() {
    if (GameObject* chooser = _heroPropertiesMenu.Get()) {
        chooser->SetActive(true);
    }
}

void CurrentRoomMenu::OpenGamePropertiesClicked() {
    if (GameObject* chooser = _gamePropertiesMenu.Get();
        chooser != nullptr && Network::IsMasterClient()) {
        chooser->SetActive(true);
    }
}

bool CurrentRoomMenu::ArePlayersCountEnough() {
    NetworkRoom* room = Network::CurrentRoom();
    return room != nullptr && room->PlayerCount() > 1;
}

bool CurrentRoomMenu::IsNobodyAway() {
    // With no members this is true, so it says nothing about an empty room; StartClicked tests the
    // count separately.
    return std::ranges::none_of(Network::PlayerList(),
                                [](const NetworkPlayer* player) { return player->IsInactive(); });
}

// Keeps no result between calls: readiness, absence and departures change through separate
// callbacks, and each of them calls this to judge the whole room again.
void CurrentRoomMenu::UpdateStartButton() {
    GameObject* start = _startButton.Get();
    if (Button* button = start != nullptr ? start->GetComponent<Button>() : nullptr) {
        button->SetInteractable(SessionController::AreEverybodyReady() && IsNobodyAway());
    }
}

void CurrentRoomMenu::UpdateReadyButton() {
    GameObject* ready = _readyButton.Get();
    if (ready == nullptr) {
        return;
    }
    if (auto* image = ready->GetComponent<Image>()) {
        image->SetColor(_isReady ? ReadyButtonReadyColor : ReadyButtonNotReadyColor);
    }
    if (auto* label = ready->GetComponentInChildren<Text>(true)) {
        // The label names what the next click does: cancel while ready, ready while not.
        label->SetText(Localisation::Of(GetApp()).Get(_isReady ? CancelKey : ReadyKey));
    }
}
