/*
 * Switches the main menu between its panels and logs what the network reports about rooms. Awake
 * makes the first choice from the stored preferences and the network state; afterwards the bound
 * operations and OnDisconnected change it. All of these go through Show, which turns the other
 * panels off before it turns the wanted one on.
 */
#include "lobby/MainMenuPanelsController.h"

#include "lobby/PopupMessageController.h"
#include "platform/device/Preferences.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/net/client/Network.h"
#include "platform/ui/UiEvents.h"

void MainMenuPanelsController::Fields(FieldVisitor& fields) {
    fields("_welcomePanel", _welcomePanel);
    fields("_loginPanel", _loginPanel);
    fields("_connectPanel", _connectPanel);
    fields("_friendsPanel", _friendsPanel);
    fields("_roomPanel", _roomPanel);
}

void MainMenuPanelsController::Bind(Operations& ops) {
    ops.Call("ShowWelcomePanel", &MainMenuPanelsController::ShowWelcomePanel);
    ops.Call("ShowLoginPanel", &MainMenuPanelsController::ShowLoginPanel);
    ops.Call("ShowJoinPanel", &MainMenuPanelsController::ShowJoinPanel);
    ops.Call("ShowRoomPanel", &MainMenuPanelsController::ShowRoomPanel);
}

void MainMenuPanelsController::Awake() {
    Preferences& preferences = Preferences::Of(GetApp());
    // The first launch wins over the network state. The key is saved at once, so the next Awake
    // goes on to the connection checks.
    if (preferences.GetInt(FirstLaunchKey, 0) == 0) {
        ShowWelcomePanel();
        preferences.SetInt(FirstLaunchKey, 1);
        preferences.Save();
    } else if (!Network::IsConnectedAndReady()) {
        ShowLoginPanel();
    } else if (Network::InRoom()) {
        ShowRoomPanel();
    } else {
        ShowJoinPanel();
    }
    if (IsPlayerLeftGame()) {
        // Cleared before the pop-up is looked up, so that a scene without one logs a single error
        // instead of repeating it on each opening.
        SetIsPlayerLeftGame(false);
        if (auto* popup = GetScene().FindObjectOfType<PopupMessageController>(true)) {
            popup->ShowMessage(PopupMessageType::GameErrorPlayerLeave);
        } else {
            Log::Error("MainMenuPanelsController: the scene has no PopupMessageController");
        }
    }
}

void MainMenuPanelsController::Update() {
    if (!UiEvents::GetHotKeyDown(KeyCode::I)) {
        return;
    }
    Log::Info("Count of rooms: {}", Network::CountOfRooms());
    if (NetworkRoom* room = Network::CurrentRoom()) {
        Log::Info("Room visible: {}", room->IsVisible() ? "True" : "False");
    }
}

void MainMenuPanelsController::OnDisconnected(DisconnectCause) {
    ShowLoginPanel();
}

void MainMenuPanelsController::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    Log::Info("Room list updated: Rooms count = {}:", rooms.size());
    for (const RoomInfo& room : rooms) {
        Log::Info("Room name: {}", room.Name);
    }
}

// `panel` must be one of the five members itself, not a copy: the loop tells it apart by address,
// so a wanted panel that is already active is not switched off and on again.
void MainMenuPanelsController::Show(const Ref<GameObject>& panel) {
    for (const Ref<GameObject>* each :
         {&_welcomePanel, &_loginPanel, &_connectPanel, &_friendsPanel, &_roomPanel}) {
        if (GameObject* object = each->Get(); object != nullptr && each != &panel) {
            object->SetActive(false);
        }
    }
    if (GameObject* object = panel.Get()) {
        object->SetActive(true);
    } else {
        Log::Error("MainMenuPanelsController on \"{}\": the panel to show is not set",
                   GetGameObject().Name());
    }
}
