#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"

class Button;
class Text;

// The room screen: the room code with a copy button, the ready button (non-master clients) or
// the start button (the master), and leave. The master starts when the room has more than one
// player, everybody is ready and nobody is away (a member whose connection was lost holds its
// seat until it is back or gone): the room is closed and hidden, readiness reset, and the
// loading scene loaded for the whole room.
class CurrentRoomMenu : public Component, public NetworkCallbacks {
public:
    static constexpr Color ReadyButtonNotReadyColor{0.37f, 0.8f, 0.52f, 1.0f};
    static constexpr Color ReadyButtonReadyColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr const char* LoadingScene = "StartingGameLoadingScene";
    // The ready button's label while not ready and while ready.
    static constexpr const char* ReadyKey = "ready";
    static constexpr const char* CancelKey = "cancel";

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void OnEnable() override;
    void OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) override;
    void OnLeftRoom() override;
    // A member away, back or gone changes whether the master may start.
    void OnPlayerActivityChanged(NetworkPlayer& player) override;
    void OnPlayerLeftRoom(NetworkPlayer& player) override;
    // This client taking over as master gets the master's arrangement (start button) at once,
    // so a room whose master left can still start.
    void OnMasterClientSwitched(NetworkPlayer& newMaster) override;

    void StartClicked();
    void ReadyClicked();
    void CopyRoomNameClicked();
    void LeaveClicked();
    // Open the skin chooser; the games chooser opens on the master client only.
    void OpenHeroPropertiesClicked();
    void OpenGamePropertiesClicked();

    // Whether the room has more than one player.
    static bool ArePlayersCountEnough();
    // Whether no member of the room is away.
    static bool IsNobodyAway();
    bool IsReady() const { return _isReady; }

private:
    // Shows the start button (master) or the ready button (others) and their state.
    void Arrange();
    void UpdateStartButton();
    void UpdateReadyButton();

    Ref<GameObject> _startButton;
    Ref<GameObject> _readyButton;
    Ref<GameObject> _heroPropertiesMenu;
    Ref<GameObject> _gamePropertiesMenu;
    Ref<Text> _roomCodeText;
    bool _isReady = false;
    // The room this screen shows, kept for the moment the room is left.
    std::string _roomName;
};
