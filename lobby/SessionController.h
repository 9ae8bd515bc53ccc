#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/net/client/NetworkCallbacks.h"

class GameObject;
class NetworkPlayer;

// The session with the room service: connects under a nickname with the game's session
// settings, logs connection events, and offers room-wide helpers (readiness, property resets,
// skins, network-instantiation, remembering a room mate). One per scene that needs it.
class SessionController : public Component, public NetworkCallbacks {
public:
    // The local preferences key of the remembered friend's user id.
    static constexpr const char* FriendIdKey = "friend_id";

    // Takes back the seat the preferences keep (a restart after the app lost its process),
    // else joins the lobby.
    void OnConnectedToMaster() override;
    // The seat taken back: the round the room plays went on without this app.
    void OnJoinedRoom() override;
    // A refused seat is forgotten and the player stays on the main menu, in the lobby.
    void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
    void OnDisconnected(DisconnectCause cause) override;

    // Connects with the device id as user id, scene sync and connection closing on, and the
    // application's version as game version.
    void ConnectToNetwork(const std::string& nickname);
    // Changes the nickname shown to other players.
    void ChangeNickname(const std::string& nickname);
    // The player's "skin", or 0 when it has none.
    int16_t GetHeroSkin(const NetworkPlayer& player) const;
    // Sets the local player's "skin" (a 16-bit integer).
    void SetHeroSkin(int16_t heroID);
    // Network-instantiates template `name`, owned by this client; nullptr (logged) on failure.
    GameObject* CreateObject(const std::string& name, Vector3 position, Quaternion rotation);
    // Removes `object` from this client. A network-instantiated object that this client may
    // destroy for the room (its owner, or the master) goes on every client and leaves the
    // room's cache of objects, which would otherwise fill up (refusing new objects) and keep
    // its view id in use; other objects go here only.
    static void RemoveObject(GameObject& object);

    // Sets player property `key` to false on every member of the room.
    static void ResetParamToAllPlayers(const std::string& key);
    // Whether every member has "player-ready" true (true for an empty room).
    static bool AreEverybodyReady();
    // Stores the user id of each other member under "friend_id", in the room's order (so the
    // last one stays).
    static void AddEveryBodyInTheRoomToTheFriendsList();

private:
    bool _rejoinAsked = false;
};
