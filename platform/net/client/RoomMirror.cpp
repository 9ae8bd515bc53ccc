/*
 * Keeps this client's copy of its room, the members and the room list in step with the service. An
 * own property write is checked against the write rules, sent, noted as pending and applied at
 * once; its echo or refusal later settles it, oldest first. While a key is pending, the room's
 * reports for it are skipped, so an older value cannot overwrite the newer local one. Enter,
 * Rejoin and Leave replace or clear this state as a whole. Players are held by shared_ptr, and a
 * departed one is detached by clearing its _client.
 */
#include "platform/net/client/RoomMirror.h"

#include "platform/engine/Log.h"
#include "platform/net/client/ClientConnection.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRequire.h"
#include "platform/net/service/WriteRules.h"
#include "platform/net/wire/ValueCodec.h"

using protocol::KindOf;

// One local player object serves for the mirror's whole life and moves from room to room, so
// pointers to it survive Enter and Leave.
RoomMirror::RoomMirror(NetworkClient& client, ClientConnection& connection)
    : _client(&client),
      _connection(&connection),
      _localPlayer(std::make_shared<NetworkPlayer>(&client, protocol::PlayerInfo{}, true)) {
    NetworkRoom::StateChanged();
}

RoomMirror::~RoomMirror() {
    NetworkRoom::StateChanged();
    // Others may still hold these players through shared_ptr; with _client cleared they refuse
    // writes instead of reaching for a client that is gone.
    _localPlayer->_client = nullptr;
    if (_room) {
        for (auto& [actor, player] : _room->_players) {
            player->_client = nullptr;
        }
    }
}

// False outside a room, so a true result also promises that _room is set; SendRoomFlags relies on
// that.
bool RoomMirror::IsMasterClient() const {
    return _room != nullptr && _room->_masterActor == LocalActor();
}

NetworkPlayer* RoomMirror::MasterClient() const {
    return _room != nullptr ? _room->GetPlayer(_room->_masterActor) : nullptr;
}

// Hands out shared ownership, so the player outlives its removal from the map; RemovePlayer
// depends on this.
std::shared_ptr<NetworkPlayer> RoomMirror::FindPlayer(int actor) const {
    if (_room == nullptr) {
        return nullptr;
    }
    auto it = _room->_players.find(actor);
    return it == _room->_players.end() ? nullptr : it->second;
}

void RoomMirror::SetLocalIdentity(const std::string& userId, const std::string& nickName) {
    _localPlayer->_userId = userId;
    _localPlayer->_nickName = nickName;
}

void RoomMirror::SetLocalNickName(const std::string& nickName) {
    _localPlayer->_nickName = nickName;
}

// ---- own writes ----

bool RoomMirror::SendPlayerProperties(NetworkPlayer& player, const Hashtable& changes) {
    // A detached player has a null _client and fails here, even if a new member now uses its actor
    // number.
    if (!NetworkRequire(player._client == _client, "SetCustomProperties",
                        "the player has left the room; look it up again in CurrentRoom()")) {
        return false;
    }
    if (_room == nullptr) {
        // The local player's properties go with it into the next room.
        if (!NetworkRequire(player.IsLocal(), "SetCustomProperties", "join a room first")) {
            return false;
        }
        // Nothing is sent or noted as pending, since there is no room to answer; Enter sends these
        // properties later.
        ApplyChanges(player._properties, changes);
        return true;
    }
    // The service refuses anyone else; refusing here too keeps this mirror equal to the room's.
    if (!NetworkRequire(player.IsLocal() || _room->MasterClientId() == _localPlayer->ActorNumber(),
                        "SetCustomProperties",
                        "only the player itself or the master client writes a player's "
                        "properties")) {
        return false;
    }
    // The master is exempt from the key rules. Anyone else who gets this far is writing their own
    // properties.
    if (!IsMasterClient()) {
        // An empty string means the write is allowed; otherwise the text is the reason that gets
        // logged.
        const std::string refusal = WriteRules::PlayerRefusal(_room->Rules(), changes);
        if (!NetworkRequire(refusal.empty(), "SetCustomProperties", refusal.c_str())) {
            return false;
        }
    }
    // A failed send returns before anything is noted or applied, so the copy stays as it was and
    // no pending entry waits for an answer that cannot come.
    if (!_connection->Send(protocol::SetPlayerProperties{player.ActorNumber(), changes})) {
        return false;
    }
    NoteWrite(_pendingPlayerWrites, player.ActorNumber(), changes);
    ApplyChanges(player._properties, changes);
    return true;
}

bool RoomMirror::SendRoomProperties(const Hashtable& changes) {
    if (!NetworkRequire(_room != nullptr, "Room SetCustomProperties", "join a room first")) {
        return false;
    }
    if (!IsMasterClient()) {
        // Unlike the player rule, this one also takes the writer's own properties into account.
        const std::string refusal =
            WriteRules::RoomRefusal(_room->Rules(), _localPlayer->_properties, changes);
        if (!NetworkRequire(refusal.empty(), "Room SetCustomProperties", refusal.c_str())) {
            return false;
        }
    }
    if (!_connection->Send(protocol::SetRoomProperties{changes})) {
        return false;
    }
    // Actor 0 stands for the room itself among the pending keys; ApplyRoomProperties looks them up
    // under the same 0.
    NoteWrite(_pendingRoomWrites, 0, changes);
    ApplyChanges(_room->_properties, changes);
    return true;
}

void RoomMirror::SendRoomFlags(std::optional<bool> isOpen, std::optional<bool> isVisible) {
    if (!NetworkRequire(IsMasterClient(), "Room SetIsOpen/SetIsVisible",
                        "only the master client may open, close, show or hide the room")) {
        return;
    }
    if (!_connection->Send(protocol::SetRoomFlags{isOpen, isVisible})) {
        return;
    }
    // A flag that was not given keeps its value. Flags are not tracked as pending, so the next
    // ApplyFlags simply overwrites them.
    _room->_isOpen = isOpen.value_or(_room->_isOpen);
    _room->_isVisible = isVisible.value_or(_room->_isVisible);
}

// Only the kind of operation is known here, so the oldest pending write of that kind is taken as
// the refused one. This needs answers to arrive in the order of the writes.
void RoomMirror::WriteRefused(uint8_t operation) {
    // The refused write's keys follow the room again.
    if (operation == KindOf<protocol::SetRoomProperties>()) {
        SettleWrite(_pendingRoomWrites);
    } else if (operation == KindOf<protocol::SetPlayerProperties>()) {
        SettleWrite(_pendingPlayerWrites);
    }
}

// Counts pending writes per actor and key, because one key can be written again before the first
// answer. Two quick writes to "score" make its count 2; the first echo lowers it to 1 and its
// value is still skipped, the second removes the entry and its value is applied.
void RoomMirror::NoteWrite(std::deque<PendingWrite>& writes, int actor, const Hashtable& changes) {
    PendingWrite& write = writes.emplace_back(PendingWrite{actor, {}});
    for (const auto& [key, value] : changes) {
        write.Keys.push_back(key);
        ++_pendingKeys[{actor, key}];
    }
}

void RoomMirror::SettleWrite(std::deque<PendingWrite>& writes) {
    // An answer can arrive after ForgetWrites has emptied the queue; it then has nothing to
    // settle.
    if (writes.empty()) {
        return;
    }
    for (const std::string& key : writes.front().Keys) {
        auto it = _pendingKeys.find({writes.front().Actor, key});
        // The entry must go at zero, since ApplyFromRoom asks only whether the key is present and
        // not for its count.
        if (it != _pendingKeys.end() && --it->second == 0) {
            _pendingKeys.erase(it);
        }
    }
    writes.pop_front();
}

// The key counts are derived from the two queues, so all three are cleared together.
void RoomMirror::ForgetWrites() {
    _pendingRoomWrites.clear();
    _pendingPlayerWrites.clear();
    _pendingKeys.clear();
}

// Drops only the unreadable entries and keeps the rest. In a full table the key is then missing;
// in a change its old value stays.
Hashtable RoomMirror::Readable(const Hashtable& table, const std::string& whose) const {
    Hashtable kept;
    for (const auto& [key, value] : table) {
        if (_client->Types().HoldsUndecodable(value)) {
            Log::Error("Dropped '{}' of {}: it holds a custom record that this client cannot read",
                       key, whose);
        } else {
            kept.Set(key, value);
        }
    }
    return kept;
}

// Compares values by their encoded bytes and, where they match, puts the held Value back in place
// of the newly received one. Keys absent from the incoming table are not restored, so removals
// made by the room take effect.
Hashtable RoomMirror::KeepUnchanged(const Hashtable& held, Hashtable incoming) const {
    const ValueCodec codec(&_client->Types());
    const auto bytesOf = [&codec](const Value& value) {
        ByteWriter out;
        return codec.Write(out, value) ? std::optional(out.Bytes()) : std::nullopt;
    };
    for (const auto& [key, value] : held) {
        Value* now = incoming.Find(key);
        if (now == nullptr) {
            continue;
        }
        const auto before = bytesOf(value);
        // The first test is needed because two empty optionals compare equal: without it, two
        // values that cannot be encoded would count as unchanged.
        if (before && before == bytesOf(*now)) {
            *now = value;
        }
    }
    return incoming;
}

// Moves the state version for each key, even when the new value equals the old one.
void RoomMirror::ApplyChange(Hashtable& target, const std::string& key, const Value& value) {
    NetworkRoom::StateChanged();
    if (value.IsNull()) {
        target.Remove(key);
    } else {
        target.Set(key, value);
    }
}

void RoomMirror::ApplyChanges(Hashtable& target, const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        ApplyChange(target, key, value);
    }
}

// Works key by key, so one pending key does not hold back the others in the same message. If this
// client has just set "score" to 5 while a 3 from another member is on its way, the 3 is skipped
// and 5 stays until the own echo settles the key.
void RoomMirror::ApplyFromRoom(Hashtable& target, int actor, const Hashtable& changes) const {
    for (const auto& [key, value] : changes) {
        if (!_pendingKeys.contains({actor, key})) {
            ApplyChange(target, key, value);
        }
    }
}

// ---- what the room reports ----

void RoomMirror::Enter(const protocol::JoinedRoom& joined) {
    // Leaving first detaches the old room's members and forgets its pending writes, which must not
    // shut out values of the new room.
    if (_room != nullptr) {
        Leave();
    }
    NetworkRoom::StateChanged();
    _room = std::make_unique<NetworkRoom>(*_client, joined.Name, joined.Options);
    // The constructor copied the properties as received, so unreadable entries are filtered out
    // here.
    _room->_properties = Readable(_room->_properties, "the room");
    _room->_masterActor = joined.MasterActor;
    // Saved before the loop below, which replaces the local player's properties with the room's
    // record of them.
    Hashtable carried = _localPlayer->_properties;
    _localPlayer->_actor = joined.LocalActor;
    for (const protocol::PlayerInfo& info : joined.Players) {
        protocol::PlayerInfo readable = info;
        readable.Properties = Readable(info.Properties, fmt::format("actor {}", info.Actor));
        if (info.Actor == joined.LocalActor) {
            _localPlayer->_nickName = info.Nickname;
            _localPlayer->_properties = readable.Properties;
        } else {
            _room->_players[info.Actor] = std::make_shared<NetworkPlayer>(_client, readable, false);
        }
    }
    // Entered after the loop, so the local player is a member even if the list did not name it.
    _room->_players[joined.LocalActor] = _localPlayer;
    // The lobby stops updating a member of a room, and sends a full list on return.
    _roomList.clear();
    // Works only now that both the master and the local actor number are set. Keys reserved for
    // the master are taken out for anyone else, since a single one would get the whole write
    // refused.
    if (!IsMasterClient()) {
        carried = WriteRules::WithoutMasterKeys(_room->Rules(), carried);
    }
    // The usual write path is used, so the carried values are also noted as pending and laid over
    // what the room reported.
    if (!carried.Empty()) {
        SendPlayerProperties(*_localPlayer, carried);
    }
}

void RoomMirror::Rejoin(const protocol::JoinedRoom& joined) {
    // Without a matching room there is nothing to merge with, so this becomes a plain entry.
    if (_room == nullptr || _room->_name != joined.Name) {
        Enter(joined);
        return;
    }
    // Counts left from before the rejoin would go on shutting out the room's values for their
    // keys.
    ForgetWrites();
    NetworkRoom::StateChanged();
    _room->_properties =
        KeepUnchanged(_room->_properties, Readable(joined.Options.CustomProperties, "the room"));
    _room->_isOpen = joined.Options.IsOpen;
    _room->_isVisible = joined.Options.IsVisible;
    _room->_masterActor = joined.MasterActor;
    NetworkRoom::PlayerMap players;
    for (const protocol::PlayerInfo& info : joined.Players) {
        protocol::PlayerInfo readable = info;
        readable.Properties = Readable(info.Properties, fmt::format("actor {}", info.Actor));
        // Known members keep their objects, so pointers held elsewhere stay good and show the new
        // data. The lookup reads the old map, which is why the new one is built beside it.
        std::shared_ptr<NetworkPlayer> player =
            info.Actor == joined.LocalActor ? _localPlayer : FindPlayer(info.Actor);
        if (player == nullptr) {
            player = std::make_shared<NetworkPlayer>(_client, readable, false);
        } else {
            player->_nickName = readable.Nickname;
            player->_properties =
                KeepUnchanged(player->_properties, std::move(readable.Properties));
            player->_isInactive = readable.IsInactive;
        }
        players[info.Actor] = player;
    }
    // Members missing from the new list are detached while the old map still holds them.
    for (auto& [actor, player] : _room->_players) {
        if (!players.contains(actor)) {
            player->_client = nullptr;
        }
    }
    _room->_players = std::move(players);
}

void RoomMirror::Leave() {
    if (_room == nullptr) {
        return;
    }
    for (auto& [actor, player] : _room->_players) {
        // The local player stays attached, because it lives on outside the room and can still take
        // property changes there.
        if (!player->IsLocal()) {
            player->_client = nullptr;
        }
    }
    _room.reset();
    NetworkRoom::StateChanged();
    // Only the actor number is reset; the properties stay for Enter to carry into the next room.
    _localPlayer->_actor = 0;
    ForgetWrites();
}

std::shared_ptr<NetworkPlayer> RoomMirror::AddPlayer(const protocol::PlayerInfo& info) {
    // The local player is placed by Enter or Rejoin, so a report of its own arrival must not put a
    // second object in its seat.
    if (_room == nullptr || info.Actor == LocalActor()) {
        return nullptr;
    }
    protocol::PlayerInfo readable = info;
    readable.Properties = Readable(info.Properties, fmt::format("actor {}", info.Actor));
    auto player = std::make_shared<NetworkPlayer>(_client, readable, false);
    _room->_players[info.Actor] = player;
    NetworkRoom::StateChanged();
    return player;
}

std::shared_ptr<NetworkPlayer> RoomMirror::RemovePlayer(int actor) {
    auto player = FindPlayer(actor);
    // The local player is not removed this way; Leave handles its departure.
    if (!player || player->IsLocal()) {
        return nullptr;
    }
    _room->_players.erase(actor);
    NetworkRoom::StateChanged();
    // Detached but still returned, so the caller can read the data of the member that left.
    player->_client = nullptr;
    return player;
}

std::shared_ptr<NetworkPlayer> RoomMirror::SetInactive(int actor, bool inactive, int waitSeconds) {
    std::shared_ptr<NetworkPlayer> player = FindPlayer(actor);
    if (player != nullptr) {
        player->_isInactive = inactive;
        // A wait time has meaning only while the seat is held, so it returns to 0 when the player
        // is active again.
        player->_waitSeconds = inactive ? waitSeconds : 0;
    }
    return player;
}

std::shared_ptr<NetworkPlayer> RoomMirror::SwitchMaster(int actor) {
    auto player = FindPlayer(actor);
    // An actor that is not a member leaves the master unchanged. A player that was found also
    // proves that _room is set.
    if (player) {
        _room->_masterActor = actor;
    }
    return player;
}

bool RoomMirror::ApplyRoomProperties(const protocol::RoomPropertiesChanged& changed) {
    if (_room == nullptr) {
        return false;
    }
    // The own echo is settled before its values are applied: its keys are then free and take the
    // room's value, unless a later own write still holds them.
    if (changed.Sender == LocalActor()) {
        SettleWrite(_pendingRoomWrites);
    }
    // Changes from members other than the master are checked by the same rules as own writes,
    // using the sender's properties as this client knows them.
    if (changed.Sender != _room->_masterActor) {
        const std::shared_ptr<NetworkPlayer> sender = FindPlayer(changed.Sender);
        const std::string refusal =
            sender
                ? WriteRules::RoomRefusal(_room->Rules(), sender->_properties, changed.Properties)
                : "the sender is no member";
        if (!refusal.empty()) {
            Log::Error("Room property change from actor {} ignored: {}", changed.Sender, refusal);
            return false;
        }
    }
    ApplyFromRoom(
        _room->_properties, 0,
        Readable(changed.Properties, fmt::format("the room (from actor {})", changed.Sender)));
    // True means the change was accepted, even if pending or unreadable keys in it were skipped.
    return true;
}

std::shared_ptr<NetworkPlayer> RoomMirror::ApplyPlayerProperties(
    const protocol::PlayerPropertiesChanged& changed) {
    // Settled before the member is looked up, because the write has been answered even if its
    // target has left since.
    if (_room != nullptr && changed.Sender == LocalActor()) {
        SettleWrite(_pendingPlayerWrites);
    }
    auto player = FindPlayer(changed.Actor);
    // The master may write anyone's properties; any other sender only its own, and then within the
    // key rules.
    if (player && changed.Sender != _room->_masterActor) {
        const std::string refusal =
            changed.Sender != changed.Actor
                ? std::string("only the player itself or the master client writes its properties")
                : WriteRules::PlayerRefusal(_room->Rules(), changed.Properties);
        if (!refusal.empty()) {
            Log::Error("Property change of actor {} from actor {} ignored: {}", changed.Actor,
                       changed.Sender, refusal);
            return nullptr;
        }
    }
    if (player) {
        ApplyFromRoom(player->_properties, changed.Actor,
                      Readable(changed.Properties, fmt::format("actor {}", changed.Actor)));
    }
    return player;
}

void RoomMirror::ApplyFlags(const protocol::RoomFlagsChanged& flags) {
    if (_room != nullptr) {
        _room->_isOpen = flags.IsOpen;
        _room->_isVisible = flags.IsVisible;
    }
}

void RoomMirror::Rename(int actor, const std::string& nickName) {
    if (auto player = FindPlayer(actor)) {
        player->_nickName = nickName;
    }
}

// Treats the list as changes by room name, and rooms not mentioned stay. A list of A and B that
// receives B as removed and a new C becomes A and C.
void RoomMirror::ApplyRoomList(const std::vector<RoomInfo>& rooms) {
    for (const RoomInfo& room : rooms) {
        if (room.Removed) {
            _roomList.erase(room.Name);
        } else {
            _roomList[room.Name] = room;
        }
    }
}
