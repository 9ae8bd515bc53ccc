#pragma once

#include <string>
#include <vector>

#include "platform/engine/Value.h"
#include "platform/net/client/NetworkTypes.h"

class NetworkPlayer;

// The notices of the network client. A component that also derives from NetworkCallbacks gets
// each notice while it is enabled and its object active, in the scene's creation order, on the
// main thread during the app's network phase (App::Current() is its app). Every hook does
// nothing by default.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;

    // The transport reached the server (the handshake follows).
    virtual void OnConnected() {}
    // The server accepted this client: rooms may be created and joined.
    virtual void OnConnectedToMaster() {}
    // The connection ended (after OnLeftRoom when it ended inside a room).
    virtual void OnDisconnected(DisconnectCause cause) { (void)cause; }
    // The connection was lost inside a room: the client reconnects and asks for its seat back
    // ("Reconnecting..."). OnJoinedRoom follows when it has it, OnLeftRoom and OnDisconnected
    // when it cannot.
    virtual void OnReconnecting() {}
    virtual void OnJoinedLobby() {}
    // Only the rooms that changed since the last update.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) { (void)rooms; }
    // This client created the room it now joins (OnJoinedRoom follows).
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(ErrorCode code, const std::string& message) {
        (void)code;
        (void)message;
    }
    virtual void OnJoinRoomFailed(ErrorCode code, const std::string& message) {
        (void)code;
        (void)message;
    }
    virtual void OnJoinRandomFailed(ErrorCode code, const std::string& message) {
        (void)code;
        (void)message;
    }
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(NetworkPlayer& player) { (void)player; }
    // `player` is no longer among the room's members when this runs.
    virtual void OnPlayerLeftRoom(NetworkPlayer& player) { (void)player; }
    virtual void OnMasterClientSwitched(NetworkPlayer& newMaster) { (void)newMaster; }
    // The player's connection was lost and its seat waits (IsInactive), or it came back.
    virtual void OnPlayerActivityChanged(NetworkPlayer& player) { (void)player; }
    // The keys of one change, as the room applied it (null values: removed keys).
    virtual void OnRoomPropertiesUpdate(const Hashtable& changed) { (void)changed; }
    virtual void OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) {
        (void)player;
        (void)changed;
    }
    virtual void OnFriendListUpdate(const std::vector<FriendInfo>& friends) { (void)friends; }
};
