#pragma once

#include <string>

#include "platform/engine/Value.h"
#include "platform/net/client/NetworkTypes.h"

class NetworkClient;

// One member of a room as this client sees it: actor number, nickname, user id and player
// properties. The local player exists while connected, also outside a room (actor 0 there).
// A player that left the room is detached from its client: its data stays readable, writes
// are refused.
class NetworkPlayer {
public:
    NetworkPlayer(NetworkClient* client, protocol::PlayerInfo info, bool isLocal)
        : _client(client),
          _actor(info.Actor),
          _userId(std::move(info.UserId)),
          _nickName(std::move(info.Nickname)),
          _properties(std::move(info.Properties)),
          _isLocal(isLocal),
          _isInactive(info.IsInactive) {}
    NetworkPlayer(const NetworkPlayer&) = delete;
    NetworkPlayer& operator=(const NetworkPlayer&) = delete;

    // The actor number in the current room (0 outside a room).
    int ActorNumber() const { return _actor; }
    const std::string& NickName() const { return _nickName; }
    // The user id; empty for other players unless the room publishes user ids.
    const std::string& UserId() const { return _userId; }
    // This client's copy of the player's properties.
    const Hashtable& CustomProperties() const { return _properties; }
    bool IsLocal() const { return _isLocal; }
    // Its connection is lost and the room keeps its seat for a rejoin.
    bool IsInactive() const { return _isInactive; }
    // While inactive: how long the room said the seat waits, in whole seconds (0: unknown).
    int WaitSeconds() const { return _waitSeconds; }
    // Whether this player is the room's master client.
    bool IsMasterClient() const;

    // Changes the player's properties: this client's copy changes at once, the room is told,
    // and every member (this one included) is notified when the change comes back. A null
    // value removes its key. False (with a logged error) when the change cannot be sent.
    bool SetCustomProperties(const Hashtable& changes);

private:
    friend class RoomMirror;

    NetworkClient* _client;
    int _actor;
    std::string _userId;
    std::string _nickName;
    Hashtable _properties;
    bool _isLocal;
    bool _isInactive;
    int _waitSeconds = 0;
};
