#pragma once

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"

// The main menu's panels: exactly one of welcome, login, join and room shows at a time (the
// friends panel is hidden by every Show). When the menu opens it picks the panel from the
// device and the session: welcome on the first launch, login when not connected, the room
// screen when in a room, else the join panel. Its flag IsPlayerLeftGame (per app, outliving
// scenes) tells the menu that a match ended because a player left; the next opening shows the
// pop-up for it and clears it.
class MainMenuPanelsController : public Component, public NetworkCallbacks {
public:
    // The local preferences key: 0 until the main menu has opened once, then 1.
    static constexpr const char* FirstLaunchKey = "first-launch";

    // Whether the last match ended because a player left.
    static bool IsPlayerLeftGame() { return App::Require().State<Flags>().IsPlayerLeftGame; }
    // Sets the flag.
    static void SetIsPlayerLeftGame(bool value) {
        App::Require().State<Flags>().IsPlayerLeftGame = value;
    }

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Awake() override;
    void Update() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;

    void ShowWelcomePanel() { Show(_welcomePanel); }
    void ShowLoginPanel() { Show(_loginPanel); }
    void ShowJoinPanel() { Show(_connectPanel); }
    void ShowRoomPanel() { Show(_roomPanel); }

private:
    struct Flags {
        bool IsPlayerLeftGame = false;
    };

    void Show(const Ref<GameObject>& panel);

    Ref<GameObject> _welcomePanel;
    Ref<GameObject> _loginPanel;
    Ref<GameObject> _connectPanel;
    Ref<GameObject> _friendsPanel;
    Ref<GameObject> _roomPanel;
};
