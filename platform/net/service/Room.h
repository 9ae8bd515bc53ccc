#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/service/CompactText.h"
#include "platform/net/service/RejoinSecret.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// What one room may hold; the room service refuses changes past these.
struct RoomLimits {
    size_t MaxPropertiesPerTable = 64;           // keys of the room's table or of one player's
    size_t MaxPropertyBytesPerRoom = 32 * 1024;  // room and player properties together
    size_t MaxCachedObjects = 512;               // network-instantiated objects in the cache
    size_t MaxCachedBytes = 128 * 1024;          // their templates and instantiation data
};

// One member of a room: its connection and what the others see of it. UserId is always the
// member's user id; it is hidden on the way out unless the room publishes user ids.
// A member whose connection was lost keeps its seat (IsInactive; Peer is stale) until
// AwayUntil; Secret gives it back to a new connection (RejoinRoom) and is never sent to another
// member. Every seat of every room holds one, so its texts are compact, a player table is held
// only while it has keys, and the fields are ordered to leave no padding.
class RoomMember {
public:
    CompactText UserId;
    CompactText Nickname;
    RejoinSecret Secret;
    double AwayUntil = 0.0;  // the service's clock, in seconds
    int32_t Actor = 0;
    PeerId Peer = 0;
    uint32_t PropertyBytes = 0;  // of Properties(); the room's limit keeps it far below 4 GiB
    bool IsInactive = false;

    // The member's player properties (an empty table when it has none).
    const Hashtable& Properties() const;
    void SetProperties(Hashtable properties);
    // The member as the protocol describes a player; `withUserId` false leaves UserId empty.
    protocol::PlayerInfo Info(bool withUserId) const;

private:
    std::unique_ptr<const Hashtable> _properties;  // null while the table is empty
};

// The state of one room: members with their actor numbers, properties, flags, the synchronised
// scene and the cache of network-instantiated objects. It checks and applies changes; it sends
// nothing (the room service tells the members).
class Room {
public:
    // Actor numbers stay below this so that every actor's view-id range fits an int32.
    static constexpr int32_t MaxActor = 2'000'000;
    // Each actor owns view ids actor * ViewIdsPerActor + 1 .. + ViewIdsPerActor - 1; the range
    // 1 .. ViewIdsPerActor - 1 belongs to the room (scene objects, managed by the master).
    static constexpr int32_t ViewIdsPerActor = 1000;

    // `options.MaxPlayers` must already be resolved (1 .. the service's limit).
    Room(std::string_view name, protocol::RoomOptions options, uint64_t creation);

    std::string_view Name() const { return _name.View(); }
    // Creation order among the service's rooms (random matchmaking fills older rooms first).
    uint64_t Creation() const { return _creation; }
    const protocol::RoomOptions& Options() const { return _options; }
    std::string_view Scene() const { return _scene.View(); }
    const std::vector<RoomMember>& Members() const { return _members; }
    // The cached network-instantiated objects of the scene, in the order they were added.
    const std::vector<protocol::Instantiation>& Objects() const { return _objects; }
    bool IsEmpty() const { return _members.empty(); }
    bool IsFull() const { return _members.size() >= _options.MaxPlayers; }
    // Whether another actor number can be handed out (numbers are never reused in a room).
    bool HasActorNumbersLeft() const { return _nextActor <= MaxActor; }
    // The lowest actor number of the members (0 when empty).
    int32_t MasterActor() const { return _members.empty() ? 0 : _members.front().Actor; }
    RoomMember* FindMember(int32_t actor);
    // The member that `secret` was given to, or nullptr; compares in time independent of the
    // secrets' contents.
    RoomMember* FindMemberBySecret(std::string_view secret);
    // The room's entry in the lobby's room list.
    protocol::RoomInfo Info() const;
    // The room as `actor` joins it; its cached objects go out separately (Objects()).
    protocol::JoinedRoom Snapshot(int32_t actor, bool created) const;
    // What the other members learn of `member`.
    protocol::PlayerInfo PublicInfo(const RoomMember& member) const;

    // Adds a member (no properties yet) under the next actor number and returns it. Needs
    // HasActorNumbersLeft().
    int32_t AddMember(PeerId peer, const CompactText& userId, const CompactText& nickname);
    // Removes the member and the objects it owns; returns the first view id of each of them.
    std::vector<int32_t> RemoveMember(int32_t actor);
    void SetOpen(bool open) { _options.IsOpen = open; }
    void SetVisible(bool visible) { _options.IsVisible = visible; }

    // Applies `changes` to the room's table (a null value removes its key). On a change past
    // the limits nothing is applied and `error` says why.
    bool SetRoomProperties(const Hashtable& changes, const RoomLimits& limits, std::string& error);
    // The same for the table of the member `actor`.
    bool SetPlayerProperties(int32_t actor, const Hashtable& changes, const RoomLimits& limits,
                             std::string& error);

    // Checks that `actor` (`isMaster`: the room's master) may add `object` with its view ids
    // and that the cache has room for it. Sets `owner` to the actor, or 0 for a room object.
    bool CheckInstantiation(int32_t actor, bool isMaster, const protocol::Instantiation& object,
                            const RoomLimits& limits, int32_t& owner, std::string& error) const;
    // Caches `object` (checked by CheckInstantiation; Owner set).
    void AddObject(protocol::Instantiation object);
    // The cached object that holds `viewId`, or nullptr.
    const protocol::Instantiation* FindObject(int32_t viewId) const;
    // Drops the cached object that holds `viewId`; returns its first view id (0: none).
    int32_t RemoveObject(int32_t viewId);
    // Makes `scene` the room's scene and drops the cache: its objects belonged to the old one.
    void LoadScene(std::string_view scene);

    // Approximate bytes that `value` takes, for the limits.
    static size_t EstimateBytes(const Value& value);
    static size_t EstimateBytes(const Hashtable& table);

private:
    // `table` with `changes` applied into `next`, within the limits; on success the room's
    // byte count and `tableBytes` count `next`, which the caller then stores.
    bool ApplyTable(const Hashtable& table, uint32_t& tableBytes, const Hashtable& changes,
                    const RoomLimits& limits, Hashtable& next, std::string& error);

    CompactText _name;  // rooms are many: their names and scenes are compact texts
    uint64_t _creation;
    protocol::RoomOptions _options;  // CustomProperties: the room's properties
    uint32_t _roomPropertyBytes = 0;
    int32_t _nextActor = 1;
    size_t _propertyBytes = 0;  // room and player properties and the write rules
    // Ascending actor numbers; sized for every seat when the room is made, so joins never regrow
    // it.
    std::vector<RoomMember> _members;
    CompactText _scene;
    std::vector<protocol::Instantiation> _objects;
    size_t _objectBytes = 0;
};
