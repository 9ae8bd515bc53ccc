#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/net/wire/Protocol.h"

class ClientConnection;
class NetworkClient;

// One client's copy of the room it is in: the room, its members and the master, room and
// player properties, and the rooms the lobby lists. Own property writes apply here at once
// and are sent; the room's changes apply when they arrive, in the room's order, except that a
// key this client has written and the room has not echoed yet keeps the newer own value.
class RoomMirror {
public:
    // `client` is what the players and the room call back into; `connection` carries writes.
    RoomMirror(NetworkClient& client, ClientConnection& connection);
    // Detaches every player from the client.
    ~RoomMirror();
    RoomMirror(const RoomMirror&) = delete;
    RoomMirror& operator=(const RoomMirror&) = delete;

    NetworkPlayer& LocalPlayer() { return *_localPlayer; }
    // The actor number of this client in the room (0 outside one).
    int LocalActor() const { return _localPlayer->ActorNumber(); }
    NetworkRoom* Room() const { return _room.get(); }
    bool IsMasterClient() const;
    // The master client of the current room, or nullptr.
    NetworkPlayer* MasterClient() const;
    // The room's member with that actor number, or nullptr (also outside a room).
    std::shared_ptr<NetworkPlayer> FindPlayer(int actor) const;
    const std::map<std::string, RoomInfo>& RoomList() const { return _roomList; }

    // The local player's user id and nickname, as the client connects or renames itself.
    void SetLocalIdentity(const std::string& userId, const std::string& nickName);
    void SetLocalNickName(const std::string& nickName);

    // --- Own writes. ---
    bool SendPlayerProperties(NetworkPlayer& player, const Hashtable& changes);
    bool SendRoomProperties(const Hashtable& changes);
    void SendRoomFlags(std::optional<bool> isOpen, std::optional<bool> isVisible);
    // The room refused an own write of kind `operation` (other kinds are ignored).
    void WriteRefused(uint8_t operation);

    // --- What the room reports. ---

    // Enters the joined room; the local player's properties set outside a room go with it.
    void Enter(const protocol::JoinedRoom& joined);
    // Takes the room's state from a JoinedRoom that gave this client its seat back after a
    // lost connection: the room and its players stay the same objects (the game holds them)
    // and take the service's properties, flags, members and master; nothing is sent.
    void Rejoin(const protocol::JoinedRoom& joined);
    // Leaves the room here: other players are detached, the local player's actor is 0.
    void Leave();
    // The member who entered, or nullptr (outside a room, or the local player).
    std::shared_ptr<NetworkPlayer> AddPlayer(const protocol::PlayerInfo& info);
    // The member who left, now detached, or nullptr (unknown, or the local player).
    std::shared_ptr<NetworkPlayer> RemovePlayer(int actor);
    // The new master, or nullptr when it is no member.
    std::shared_ptr<NetworkPlayer> SwitchMaster(int actor);
    // Marks the member away (waiting `waitSeconds`) or back; nullptr for an unknown actor.
    std::shared_ptr<NetworkPlayer> SetInactive(int actor, bool inactive, int waitSeconds = 0);
    // Applies a room property change; false outside a room or when the room's write rules
    // forbid its sender the change (logged, nothing applied). Values holding a record this
    // client cannot read are dropped, the rest applied.
    bool ApplyRoomProperties(const protocol::RoomPropertiesChanged& changed);
    // Applies a player property change; the player, or nullptr when it is no member or the
    // write rules forbid its sender the change (logged, nothing applied). Values holding a
    // record this client cannot read are dropped, the rest applied.
    std::shared_ptr<NetworkPlayer> ApplyPlayerProperties(
        const protocol::PlayerPropertiesChanged& changed);
    void ApplyFlags(const protocol::RoomFlagsChanged& flags);
    void Rename(int actor, const std::string& nickName);
    // Merges a lobby update; removed rooms leave the list.
    void ApplyRoomList(const std::vector<RoomInfo>& rooms);
    void ClearRoomList() { _roomList.clear(); }

private:
    // An own property write the room has not answered yet: the room's (Actor 0) or a player's.
    struct PendingWrite {
        int Actor = 0;
        std::vector<std::string> Keys;
    };

    // `table` without the values that hold a record this client could not read, each dropped
    // with one error line naming `whose` table; the rest is kept.
    Hashtable Readable(const Hashtable& table, const std::string& whose) const;
    // `incoming` with the values of `held` wherever the two have the same byte form: what the
    // game holds (and may have built views of, such as a sorted roster) stays the same object
    // when a rejoin brings it back unchanged.
    Hashtable KeepUnchanged(const Hashtable& held, Hashtable incoming) const;
    static void ApplyChange(Hashtable& target, const std::string& key, const Value& value);
    static void ApplyChanges(Hashtable& target, const Hashtable& changes);
    // Own writes: recorded when sent, settled (oldest first) by their echo or refusal.
    void NoteWrite(std::deque<PendingWrite>& writes, int actor, const Hashtable& changes);
    void SettleWrite(std::deque<PendingWrite>& writes);
    // Applies a change the room made, except keys that an own later write still overrides.
    void ApplyFromRoom(Hashtable& target, int actor, const Hashtable& changes) const;
    void ForgetWrites();

    NetworkClient* _client;
    ClientConnection* _connection;
    std::shared_ptr<NetworkPlayer> _localPlayer;
    std::unique_ptr<NetworkRoom> _room;
    std::map<std::string, RoomInfo> _roomList;
    // The room handles one member's requests in order, and sends each change to every member
    // in the order it applied them. So whatever arrives before the echo of an own write was
    // applied before that write: a key with an own write pending keeps its local value until
    // the echo of the last such write (or its refusal).
    std::deque<PendingWrite> _pendingRoomWrites;
    std::deque<PendingWrite> _pendingPlayerWrites;
    std::map<std::pair<int, std::string>, int> _pendingKeys;  // (actor, key) -> writes pending
};
