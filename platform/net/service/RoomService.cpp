/*
 * Turns the messages of peers into changes of rooms, seats and the lobby, and sends the results
 * through _output. OnMessage passes a message to Handle, which visits it with a Dispatch bound to
 * the peer's session. A handler that must wait for the registry parks its message, and Tick
 * replays it once Poll reports answers. Changes to the room list are noted first and published at
 * the end of OnMessage, OnDisconnected and Tick. A session and its seat refer to each other
 * through CurrentRoom and the member's Peer, so joining, leaving and losing a connection must
 * change both sides together.
 */
#include "platform/net/service/RoomService.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/net/service/WriteRules.h"

using protocol::KindOf;

namespace {

// A connection that ended without a word from either side: its seat waits for a rejoin.
bool IsLost(DisconnectCause cause) {
    return cause == DisconnectCause::Timeout || cause == DisconnectCause::None;
}

// Bytes of the varint form of `n`.
constexpr size_t VarintBytes(size_t n) {
    // Each byte of a varint carries seven bits: 127 takes one byte, while 300 is shifted once to 2
    // and takes two.
    size_t bytes = 1;
    for (; n >= 0x80; n >>= 7) {
        ++bytes;
    }
    return bytes;
}

// Bytes of a string field of at most `bytes` bytes.
constexpr size_t StringBytes(size_t bytes) {
    return VarintBytes(bytes) + bytes;
}

// The largest JoinedRoom that `limits` let a room reach. Room::EstimateBytes charges every
// table entry and value at least its byte form, so the property tables of the room and its
// members take at most MaxPropertyBytesPerRoom plus one item count each.
constexpr size_t MaxJoinedRoomBytes(const RoomServiceLimits& limits) {
    const size_t table = VarintBytes(limits.Room.MaxPropertiesPerTable);
    // With 128-byte ids a string field takes 2 + 128 = 130 bytes, so the user id and nickname
    // together take 260. The property bytes are left out here because the room and its members
    // share one allowance, added once in the sum below.
    const size_t player = 4 + 2 * StringBytes(limits.MaxUserBytes) + table + 1;
    // Flags and MaxPlayers, the properties' count, and the counts of the two write-rule lists
    // (the rules themselves are charged to MaxPropertyBytesPerRoom).
    const size_t options = 4 + table + 2 * VarintBytes(protocol::MaxCollectionItems);
    return 1 + StringBytes(limits.MaxNameBytes) + 1 + options + 4 + 4 +
           VarintBytes(limits.MaxPlayersPerRoom) + limits.MaxPlayersPerRoom * player +
           StringBytes(limits.MaxNameBytes) + StringBytes(RejoinSecret::HexDigits) +
           limits.Room.MaxPropertyBytesPerRoom;
}

// The largest RoomListUpdate of MaxRoomsPerUpdate rooms under `limits`.
constexpr size_t MaxRoomListUpdateBytes(const RoomServiceLimits& limits) {
    // With 64-byte names an entry takes 65 + 4 = 69 bytes, so 200 rooms would need 1 + 2 + 13,800
    // = 13,803 bytes.
    const size_t room = StringBytes(limits.MaxNameBytes) + 4;
    return 1 + VarintBytes(protocol::MaxRoomsPerUpdate) + protocol::MaxRoomsPerUpdate * room;
}

// The largest FriendList: every asked id of a possible user, with its flag and room name.
constexpr size_t MaxFriendListBytes(const RoomServiceLimits& limits) {
    // With 128-byte ids and 64-byte names an entry takes 130 + 1 + 65 = 196 bytes, so 256 entries
    // need 1 + 2 + 50,176 = 50,179 bytes.
    const size_t entry = StringBytes(limits.MaxUserBytes) + 1 + StringBytes(limits.MaxNameBytes);
    return 1 + VarintBytes(protocol::MaxCollectionItems) + protocol::MaxCollectionItems * entry;
}

// With the default limits: 37,207 bytes for a JoinedRoom (16 members with 128-byte user ids
// and nicknames, 64-byte names, 32 KiB of properties) and 13,803 for a RoomListUpdate.
static_assert(MaxJoinedRoomBytes(RoomServiceLimits{}) <= protocol::MaxMessageBytes,
              "a full room's JoinedRoom must fit one message");
static_assert(MaxRoomListUpdateBytes(RoomServiceLimits{}) <= protocol::MaxMessageBytes,
              "a RoomListUpdate of MaxRoomsPerUpdate rooms must fit one message");
static_assert(MaxFriendListBytes(RoomServiceLimits{}) <= protocol::MaxMessageBytes,
              "an answer to the largest FindFriends must fit one message");
static_assert(protocol::MaxRoomsPerUpdate <= protocol::MaxCollectionItems);

}  // namespace

// Routes each message kind to its handler; kinds that only the service sends close the peer.
class RoomService::Dispatch {
public:
    // Built anew for each message. The session reference points into _sessions, and Drop erases
    // that entry, so a handler that drops its own peer must return without touching _session
    // again.
    Dispatch(RoomService& service, PeerId peer, Session& session)
        : _s(service), _peer(peer), _session(session) {}

    void operator()(const protocol::Hello& hello) {
        if (_session.Greeted) {
            Fail(KindOf<protocol::Hello>(), protocol::ErrorCode::InvalidOperation,
                 "the connection said Hello already");
            return;
        }
        if (hello.ProtocolVersion != protocol::Version) {
            _s.Drop(_peer, DisconnectCause::ProtocolMismatch,
                    fmt::format("protocol version {} (the service speaks {}); update the client",
                                hello.ProtocolVersion, protocol::Version));
            return;
        }
        if (hello.UserId.size() > _s._limits.MaxUserBytes ||
            hello.Nickname.size() > _s._limits.MaxUserBytes) {
            _s.Drop(_peer, DisconnectCause::BadData, "user id or nickname over the size limit");
            return;
        }
        _session.Greeted = true;
        // A user without an id gets one made from the connection, such as "peer-7" for peer 7, so
        // presence reports and friend lookups have a name to go by. It must be set before
        // NotePresence, which reads it.
        _session.UserId =
            CompactText(hello.UserId.empty() ? fmt::format("peer-{}", _peer) : hello.UserId);
        _session.Nickname = CompactText(hello.Nickname);
        _s.NotePresence(_session);
        _s.Send(_peer, protocol::Welcome{});
    }

    void operator()(const protocol::JoinLobby&) {
        // InLobby is a wish that outlives a stay in a room, while _lobby holds the peers that
        // receive updates now. A peer that asks from inside a room is added to _lobby by the
        // LeaveRoom handler later.
        _session.InLobby = true;
        if (_session.CurrentRoom == nullptr) {
            _s.EnterLobby(_peer);
        }
    }

    void operator()(const protocol::CreateRoom& create) {
        if (OutOfRoom(KindOf<protocol::CreateRoom>())) {
            _s.CreateAndJoin(_peer, _session, KindOf<protocol::CreateRoom>(), create.Name,
                             create.Options);
        }
    }

    void operator()(const protocol::JoinRoom& join) {
        const uint8_t kind = KindOf<protocol::JoinRoom>();
        if (!OutOfRoom(kind)) {
            return;
        }
        auto room = _s._rooms.find(join.Name);
        // Rooms held here are answered without asking the registry; FailMissing asks it about the
        // others and may redirect or park the request instead of refusing it.
        if (room == _s._rooms.end()) {
            FailMissing(kind, join.Name);
        } else if (!room->second->Options().IsOpen) {
            Fail(kind, protocol::ErrorCode::GameClosed,
                 fmt::format("room '{}' is closed", join.Name));
        } else if (room->second->IsFull() || !room->second->HasActorNumbersLeft()) {
            // A room that has run out of actor numbers is refused as full even with a free seat,
            // because a new member could not be numbered.
            Fail(kind, protocol::ErrorCode::GameFull, fmt::format("room '{}' is full", join.Name));
        } else {
            _s.Join(_peer, _session, *room->second, false);
        }
    }

    void operator()(const protocol::JoinRandomRoom& join) {
        const uint8_t kind = KindOf<protocol::JoinRandomRoom>();
        if (!OutOfRoom(kind)) {
            return;
        }
        // Across a cluster the directory knows the oldest open room of every server; a room
        // elsewhere, or a create best made on a less loaded server, is a redirect there. While
        // the directory is away, matchmaking keeps to this server's rooms.
        const RegistryLocation oldest =
            _s._registry != nullptr ? _s._registry->OldestOpenRoom() : RegistryLocation{};
        // Nothing has changed up to here, so the whole message can run again from the top when the
        // answer comes. Without a registry the default location says Unavailable, which passes
        // both tests below and leads to the local scan.
        if (oldest.Answer == RegistryAnswer::Pending) {
            _s.ParkCurrent(_peer);
            return;
        }
        if (oldest.Answer == RegistryAnswer::Ok && !oldest.IsHere) {
            _s.Send(_peer,
                    protocol::Redirect{KindOf<protocol::JoinRoom>(), oldest.Address, oldest.Name});
            return;
        }
        // The lowest Creation() among the rooms that can take a member wins. With rooms 2, 4 and 7
        // where 2 is full, room 4 is chosen, whatever order the map yields them in.
        Room* best = nullptr;
        for (auto& [name, room] : _s._rooms) {
            const protocol::RoomOptions& options = room->Options();
            if (options.IsOpen && options.IsVisible && !room->IsFull() &&
                room->HasActorNumbersLeft() &&
                (best == nullptr || room->Creation() < best->Creation())) {
                best = room.get();
            }
        }
        if (best != nullptr) {
            _s.Join(_peer, _session, *best, false);
        } else if (join.CreateIfNone) {
            // The registry is asked for a server just when it answered NotFound, which also proves
            // that _registry is not null here. With the registry away or absent, the default
            // location makes the room be created on this server.
            const RegistryLocation target = oldest.Answer == RegistryAnswer::NotFound
                                                ? _s._registry->LeastLoadedServer()
                                                : RegistryLocation{};
            if (target.Answer == RegistryAnswer::Pending) {
                // The replay starts with OldestOpenRoom again, so a room that opened in the
                // meantime is preferred to making a new one.
                _s.ParkCurrent(_peer);
            } else if (target.Answer == RegistryAnswer::Ok && !target.IsHere) {
                _s.Send(_peer, protocol::Redirect{KindOf<protocol::CreateRoom>(), target.Address,
                                                  join.Name});
            } else {
                _s.CreateAndJoin(_peer, _session, kind, join.Name, join.Options);
            }
        } else {
            Fail(kind, protocol::ErrorCode::NoRandomMatchFound, "no open room with a free seat");
        }
    }

    void operator()(const protocol::RejoinRoom& rejoin) {
        const uint8_t kind = KindOf<protocol::RejoinRoom>();
        if (!OutOfRoom(kind)) {
            return;
        }
        auto room = _s._rooms.find(rejoin.Name);
        RegistryLocation location;
        if (room == _s._rooms.end() && RedirectToHolder(kind, rejoin.Name, location)) {
            return;
        }
        // A room that is nowhere and a secret that fits no seat both leave `member` null and end
        // in the same SecretRefused answer.
        RoomMember* member =
            room == _s._rooms.end() ? nullptr : room->second->FindMemberBySecret(rejoin.Secret);
        if (member == nullptr) {
            Fail(kind, protocol::ErrorCode::SecretRefused,
                 fmt::format("no seat of room '{}' waits for that secret", rejoin.Name));
        } else if (!member->IsInactive) {
            // The secret is right, but the service has not yet seen the earlier connection end.
            // The seat stays with that connection until OnDisconnected marks it inactive.
            Fail(kind, protocol::ErrorCode::ActorActive,
                 fmt::format("actor {} of room '{}' is still connected", member->Actor,
                             rejoin.Name));
        } else {
            _s.Rejoin(_peer, _session, *room->second, *member);
        }
    }

    void operator()(const protocol::LeaveRoom&) {
        if (InRoom(KindOf<protocol::LeaveRoom>())) {
            // Leave must come before NotePresence, which reports the session's current room: after
            // Leave that is "", before it the registry would be told the old room. LeftRoom goes
            // out ahead of the lobby's list, so the peer hears that it left first.
            _s.Leave(_session);
            _s.NotePresence(_session);
            _s.Send(_peer, protocol::LeftRoom{});
            if (_session.InLobby) {
                _s.EnterLobby(_peer);
            }
        }
    }

    void operator()(const protocol::SetRoomProperties& set) {
        const uint8_t kind = KindOf<protocol::SetRoomProperties>();
        if (!InRoom(kind)) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        if (!CheckRecords(kind, set.Properties)) {
            return;
        }
        if (!_s.IsMaster(_session)) {
            // InRoom has proved that the session has a seat, so FindMember finds it. The master
            // client skips the write rules; for others they are judged against the room's options
            // and the writer's own properties.
            std::string refusal = WriteRules::RoomRefusal(
                room.Options(), room.FindMember(_session.Actor)->Properties(), set.Properties);
            if (!refusal.empty()) {
                Fail(kind, protocol::ErrorCode::NotMaster, std::move(refusal));
                return;
            }
        }
        // The notice is built and measured before the room is changed. If the change were applied
        // first and its notice then did not fit, the service would hold values that no member was
        // told of. The sender receives the notice too, as confirmation that the write took effect.
        const protocol::Message notice =
            protocol::RoomPropertiesChanged{_session.Actor, set.Properties};
        if (!Fits(kind, notice)) {
            return;
        }
        std::string error;
        if (!room.SetRoomProperties(set.Properties, _s._limits.Room, error)) {
            Fail(kind, protocol::ErrorCode::InvalidArguments, error);
            return;
        }
        _s.SendToRoom(room, notice);
    }

    void operator()(const protocol::SetPlayerProperties& set) {
        const uint8_t kind = KindOf<protocol::SetPlayerProperties>();
        if (!InRoom(kind)) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        // Actor 0 stands for the sender itself, so a client can write its own properties without
        // giving its number.
        const int32_t actor = set.Actor == 0 ? _session.Actor : set.Actor;
        // A number that belongs to no member is not answered with NotMaster; it goes on to the
        // checks below and to SetPlayerProperties.
        if (actor != _session.Actor && !_s.IsMaster(_session) &&
            room.FindMember(actor) != nullptr) {
            Fail(kind, protocol::ErrorCode::NotMaster,
                 fmt::format("only actor {} itself or the master client may write its properties",
                             actor));
            return;
        }
        if (!CheckRecords(kind, set.Properties)) {
            return;
        }
        if (!_s.IsMaster(_session)) {
            std::string refusal = WriteRules::PlayerRefusal(room.Options(), set.Properties);
            if (!refusal.empty()) {
                Fail(kind, protocol::ErrorCode::NotMaster, std::move(refusal));
                return;
            }
        }
        // The notice names both the writer and the actor written to, since the master client may
        // write for another member.
        const protocol::Message notice =
            protocol::PlayerPropertiesChanged{_session.Actor, actor, set.Properties};
        if (!Fits(kind, notice)) {
            return;
        }
        std::string error;
        if (!room.SetPlayerProperties(actor, set.Properties, _s._limits.Room, error)) {
            Fail(kind, protocol::ErrorCode::InvalidArguments, error);
            return;
        }
        _s.SendToRoom(room, notice);
    }

    void operator()(const protocol::SetRoomFlags& flags) {
        if (!MasterInRoom(KindOf<protocol::SetRoomFlags>())) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        // A flag missing from the request keeps its value: a request with just IsOpen = false
        // closes the room and sets visibility to what it was. Both flags are settled before
        // NoteListing, which reads them to decide whether the room is listed.
        room.SetOpen(flags.IsOpen.value_or(room.Options().IsOpen));
        room.SetVisible(flags.IsVisible.value_or(room.Options().IsVisible));
        _s.NoteListing(room);
        _s.SendToRoom(room,
                      protocol::RoomFlagsChanged{room.Options().IsOpen, room.Options().IsVisible});
    }

    void operator()(const protocol::SendRpc& rpc) {
        if (!InRoom(KindOf<protocol::SendRpc>())) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        // The call is relayed and not stored, so a member that joins or rejoins later does not
        // receive it. The sender's number comes from the session, not from the request, so a
        // client cannot speak for another actor.
        const protocol::Message event =
            protocol::RpcEvent{_session.Actor, rpc.ViewId, rpc.Method, rpc.Args};
        switch (rpc.Target) {
            case protocol::RpcTarget::All:
                _s.SendToRoom(room, event);
                break;
            case protocol::RpcTarget::Others:
                _s.SendToRoom(room, event, _session.Actor);
                break;
            case protocol::RpcTarget::MasterClient:
                SendToActor(room, room.MasterActor(), event);
                break;
            case protocol::RpcTarget::Player:
                SendToActor(room, rpc.TargetActor, event);
                break;
            default:
                Fail(KindOf<protocol::SendRpc>(), protocol::ErrorCode::InvalidArguments,
                     "unknown remote call target");
                break;
        }
    }

    void operator()(const protocol::Instantiate& instantiate) {
        const uint8_t kind = KindOf<protocol::Instantiate>();
        if (!InRoom(kind)) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        if (std::string bad = _s.BadRecord(Value(instantiate.Object.Data)); !bad.empty()) {
            Fail(kind, protocol::ErrorCode::BadData, "instantiation data: " + bad);
            return;
        }
        // The message is const, so a copy is worked on: CheckInstantiation takes it together with
        // its Owner field, and the same copy is then stored and relayed.
        protocol::Instantiation object = instantiate.Object;
        std::string error;
        if (!room.CheckInstantiation(_session.Actor, _s.IsMaster(_session), object, _s._limits.Room,
                                     object.Owner, error)) {
            Fail(kind, protocol::ErrorCode::InvalidArguments, error);
            return;
        }
        // Stored before it is relayed, since Join and Rejoin send newcomers the objects the room
        // holds. The move in the next line must stay the last use of `object`.
        room.AddObject(object);
        _s.SendToRoom(room, protocol::Instantiated{std::move(object)}, _session.Actor);
    }

    void operator()(const protocol::DestroyObject& destroy) {
        const uint8_t kind = KindOf<protocol::DestroyObject>();
        if (!InRoom(kind)) {
            return;
        }
        Room& room = *_session.CurrentRoom;
        const protocol::Instantiation* object = room.FindObject(destroy.ViewId);
        // An object that is already gone is no error: when the owner and the master client both
        // destroy it, the second request simply finds nothing.
        if (object == nullptr) {
            return;
        }
        if (object->Owner != _session.Actor && !_s.IsMaster(_session)) {
            Fail(kind, protocol::ErrorCode::NotMaster,
                 fmt::format("only the owner or the master client may destroy view {}",
                             destroy.ViewId));
            return;
        }
        // RemoveObject runs while the notice is being built, so the room has forgotten the object
        // before anyone is told. `object` must not be read after this point.
        _s.SendToRoom(room, protocol::Destroyed{room.RemoveObject(destroy.ViewId)}, _session.Actor);
    }

    void operator()(const protocol::LoadScene& load) {
        const uint8_t kind = KindOf<protocol::LoadScene>();
        if (!MasterInRoom(kind)) {
            return;
        }
        if (load.Name.empty() || load.Name.size() > _s._limits.MaxNameBytes) {
            Fail(kind, protocol::ErrorCode::InvalidArguments,
                 fmt::format("a scene name has 1 to {} bytes", _s._limits.MaxNameBytes));
            return;
        }
        _session.CurrentRoom->LoadScene(load.Name);
        _s.SendToRoom(*_session.CurrentRoom, protocol::SceneLoad{load.Name}, _session.Actor);
    }

    void operator()(const protocol::FindFriends& find) {
        protocol::FriendList list;
        const RegistryAnswer answer = _s._registry != nullptr
                                          ? _s._registry->FindUsers(find.UserIds, list.Friends)
                                          : RegistryAnswer::Unavailable;
        if (answer == RegistryAnswer::Pending) {
            _s.ParkCurrent(_peer);
            return;
        }
        if (answer == RegistryAnswer::Ok) {
            // The registry may report ids longer than this service accepts. They are removed
            // because MaxFriendListBytes counts on ids of at most MaxUserBytes.
            std::erase_if(list.Friends, [&](const protocol::FriendInfo& info) {
                return info.UserId.size() > _s._limits.MaxUserBytes;
            });
            _s.Send(_peer, list);
            return;
        }
        for (const std::string& userId : find.UserIds) {
            // No user can hold a longer id; leaving such ids out keeps the answer within one
            // message (256 ids of at most MaxUserBytes, each with a flag and a room name).
            if (userId.size() > _s._limits.MaxUserBytes) {
                continue;
            }
            protocol::FriendInfo info{userId, false, ""};
            // A user may have several connections. The scan stops at the first one in a room and
            // otherwise goes on, so a user with one connection in the lobby and one in "arena" is
            // reported in "arena", whichever the map yields first.
            for (const auto& [peer, session] : _s._sessions) {
                if (session.Greeted && session.UserId == userId) {
                    info.IsOnline = true;
                    if (session.CurrentRoom != nullptr) {
                        info.Room = session.CurrentRoom->Name();
                        break;
                    }
                }
            }
            list.Friends.push_back(std::move(info));
        }
        _s.Send(_peer, list);
    }

    void operator()(const protocol::CloseConnection& close) {
        const uint8_t kind = KindOf<protocol::CloseConnection>();
        if (!MasterInRoom(kind)) {
            return;
        }
        RoomMember* target = _session.CurrentRoom->FindMember(close.Actor);
        if (target == nullptr || close.Actor == _session.Actor) {
            Fail(kind, protocol::ErrorCode::InvalidArguments,
                 fmt::format("actor {} is not another member of the room", close.Actor));
            return;
        }
        if (target->IsInactive) {
            // No connection to close: the waiting seat is given up.
            _s.LeaveSeat(*_session.CurrentRoom, close.Actor);
            _s.Send(_peer, protocol::OperationResult{kind, protocol::ErrorCode::Ok, ""});
            return;
        }
        // The number is copied first because Drop removes the member and `target` may not be read
        // afterwards. Drop gives the seat up through Leave, so a member closed this way has no
        // grace period to rejoin in. The room itself survives, as the master client still sits in
        // it.
        const PeerId targetPeer = target->Peer;
        _s.Drop(targetPeer, DisconnectCause::ClosedByMaster,
                fmt::format("closed by the master client, actor {}", _session.Actor));
        _s.Send(_peer, protocol::OperationResult{kind, protocol::ErrorCode::Ok, ""});
    }

    void operator()(const protocol::NicknameChange& change) {
        if (change.Nickname.size() > _s._limits.MaxUserBytes) {
            Fail(KindOf<protocol::NicknameChange>(), protocol::ErrorCode::InvalidArguments,
                 fmt::format("a nickname has at most {} bytes", _s._limits.MaxUserBytes));
            return;
        }
        // The nickname is held twice: the session's copy goes into rooms joined later, the
        // member's copy belongs to the present room. Both must change together.
        _session.Nickname = CompactText(change.Nickname);
        if (_session.CurrentRoom != nullptr) {
            _session.CurrentRoom->FindMember(_session.Actor)->Nickname = _session.Nickname;
            _s.SendToRoom(*_session.CurrentRoom,
                          protocol::NicknameChanged{_session.Actor, change.Nickname});
        }
    }

    void operator()(const protocol::BodySync& body) {
        // Outside a room the message is ignored, not refused: ChannelOf puts it on the unreliable
        // channel, so one sent just before a LeaveRoom may arrive after it.
        if (_session.CurrentRoom != nullptr) {
            _s.SendToRoom(*_session.CurrentRoom, protocol::BodySyncRelay{_session.Actor, body},
                          _session.Actor);
        }
    }

    // Every kind that only the service sends.
    template <class T>
    void operator()(const T&) {
        // Overload resolution prefers the exact handlers above, so this template takes whatever
        // has none. A new client message without its own handler would therefore still compile,
        // and sending it would close the connection.
        _s.Drop(
            _peer, DisconnectCause::BadData,
            fmt::format("sent a message of kind {}, which only the service sends", KindOf<T>()));
    }

private:
    void Fail(uint8_t kind, protocol::ErrorCode code, std::string message) {
        _s.Fail(_peer, kind, code, std::move(message));
    }
    bool OutOfRoom(uint8_t kind) {
        // OutOfRoom, InRoom and MasterInRoom send the refusal themselves; on false a handler just
        // returns and must not answer a second time.
        if (_session.CurrentRoom != nullptr) {
            Fail(kind, protocol::ErrorCode::InvalidOperation, "leave the current room first");
            return false;
        }
        return true;
    }
    bool InRoom(uint8_t kind) {
        if (_session.CurrentRoom == nullptr) {
            Fail(kind, protocol::ErrorCode::InvalidOperation, "join a room first");
            return false;
        }
        return true;
    }
    bool MasterInRoom(uint8_t kind) {
        if (!InRoom(kind)) {
            return false;
        }
        if (!_s.IsMaster(_session)) {
            Fail(kind, protocol::ErrorCode::NotMaster, "only the master client may do this");
            return false;
        }
        return true;
    }
    // Whether `notice`, the broadcast of a change, fits one message; otherwise the change is
    // refused. A notice carries a few bytes more than its request (the sender), so a request
    // that decoded may still make a notice over the limit.
    bool Fits(uint8_t kind, const protocol::Message& notice) {
        // An empty result, for a notice that has no encoded size, is refused in the same way as
        // one that is too large.
        const std::optional<size_t> bytes = protocol::EncodedSize(notice);
        if (bytes && *bytes <= protocol::MaxMessageBytes) {
            return true;
        }
        Fail(kind, protocol::ErrorCode::InvalidArguments,
             fmt::format("the change notice would pass the message limit of {} bytes; send "
                         "fewer or shorter keys",
                         protocol::MaxMessageBytes));
        return false;
    }
    // Whether `properties` hold no custom record that its known layout refuses; otherwise the
    // write is refused with BadData.
    bool CheckRecords(uint8_t kind, const Hashtable& properties) {
        std::string bad = _s.BadRecord(properties);
        if (bad.empty()) {
            return true;
        }
        Fail(kind, protocol::ErrorCode::BadData, std::move(bad));
        return false;
    }
    void SendToActor(Room& room, int32_t actor, const protocol::Message& message) {
        // KeepSeat sets the Peer of a waiting seat to 0, so the activity check must come before
        // Peer is used. A message to an absent or waiting actor is dropped without an error.
        if (RoomMember* member = room.FindMember(actor); member != nullptr && !member->IsInactive) {
            _s.Send(member->Peer, message);
        }
    }

    // Sends the peer to the server that holds room `name`, which this service does not hold,
    // or waits for the registry to tell; false when no other server holds it or the registry
    // cannot tell (`location` says which).
    bool RedirectToHolder(uint8_t kind, const std::string& name, RegistryLocation& location) {
        // True means the request has been dealt with, by a redirect or by parking, and the caller
        // must return at once. The redirect repeats `kind`, so the client learns which operation
        // to make on the other server.
        location = _s._registry != nullptr ? _s._registry->Locate(name) : RegistryLocation{};
        if (location.Answer == RegistryAnswer::Pending) {
            _s.ParkCurrent(_peer);
            return true;
        }
        if (location.Answer != RegistryAnswer::Ok || location.IsHere) {
            return false;
        }
        _s.Send(_peer, protocol::Redirect{kind, location.Address, name});
        return true;
    }

    // A join of a room this service does not hold: it is nowhere, or on another server.
    void FailMissing(uint8_t kind, const std::string& name) {
        RegistryLocation location;
        if (RedirectToHolder(kind, name, location)) {
            return;
        }
        // Without a registry `location` also says Unavailable, hence the separate null test: a
        // service on its own reports that the room does not exist, not that a directory is out of
        // reach.
        if (_s._registry == nullptr || location.Answer != RegistryAnswer::Unavailable) {
            // Not listed, or listed here but gone (its entry outlived it for a moment).
            Fail(kind, protocol::ErrorCode::GameDoesNotExist,
                 fmt::format("no room named '{}'", name));
        } else {
            Fail(kind, protocol::ErrorCode::InvalidOperation,
                 "the room directory cannot be reached; try again shortly");
        }
    }

    RoomService& _s;
    PeerId _peer;
    Session& _session;
};

void RoomServiceOutput::SendToMany(std::span<const PeerId> peers, Channel channel,
                                   const protocol::Message& message) {
    for (PeerId peer : peers) {
        Send(peer, channel, message);
    }
}

RoomService::RoomService(RoomServiceOutput& output, RoomServiceLimits limits,
                         RoomRegistry* registry)
    : _output(output), _limits(limits), _registry(registry) {
    _records.emplace(RecordLayout::RosterCode, RecordLayout::Roster());
    // The static_asserts above cover the default limits; this covers the ones passed in. Limits
    // that are too high are logged and the service still starts with them.
    const size_t joined = MaxJoinedRoomBytes(_limits);
    const size_t list = MaxRoomListUpdateBytes(_limits);
    if (std::max(joined, list) > protocol::MaxMessageBytes) {
        Log::Error(
            "Room service limits allow a JoinedRoom of {} bytes and a room-list update of {} "
            "bytes, over the message limit of {}; lower MaxPlayersPerRoom, MaxUserBytes, "
            "MaxNameBytes or MaxPropertyBytesPerRoom",
            joined, list, protocol::MaxMessageBytes);
    }
}

RoomService::~RoomService() = default;

Channel RoomService::ChannelOf(const protocol::Message& message) {
    return std::holds_alternative<protocol::BodySync>(message) ||
                   std::holds_alternative<protocol::BodySyncRelay>(message)
               ? Channel::Unreliable
               : Channel::Reliable;
}

// The room belongs to _rooms and is destroyed when LeaveSeat empties it, so the returned pointer
// must not be kept across messages or ticks.
const Room* RoomService::FindRoom(const std::string& name) const {
    auto room = _rooms.find(name);
    return room == _rooms.end() ? nullptr : room->second.get();
}

void RoomService::OnConnected(PeerId peer) {
    _sessions.insert_or_assign(peer, Session{});
}

void RoomService::OnMessage(PeerId peer, const protocol::Message& message) {
    // Later messages must queue behind the parked one. If a SetRoomProperties sent after a waiting
    // JoinRoom were handled at once, it would be refused with "join a room first".
    if (auto parked = _parked.find(peer); parked != _parked.end()) {
        parked->second.push_back(message);  // in order, behind what waits for the registry
        return;
    }
    Handle(peer, message);
    PublishRoomList();
}

void RoomService::Handle(PeerId peer, const protocol::Message& message) {
    auto found = _sessions.find(peer);
    if (found == _sessions.end()) {
        return;  // closed by the service; the transport may still hand over what was in flight
    }
    Session& session = found->second;
    if (!session.Greeted && !std::holds_alternative<protocol::Hello>(message)) {
        Drop(peer, DisconnectCause::BadData, "sent a message before Hello");
        return;
    }
    // ParkCurrent copies the message through this pointer, so it may be called just while the
    // visit runs. The pointer is reset afterwards because the message belongs to the caller and
    // may be gone soon.
    _handling = &message;
    std::visit(Dispatch(*this, peer, session), message);
    _handling = nullptr;
}

void RoomService::ParkCurrent(PeerId peer) {
    // The oldest message of the peer: it goes before any that arrived while it waited.
    _parked[peer].push_front(*_handling);
}

void RoomService::ResumeParked() {
    // The peers are listed first because the loop below erases entries of _parked and the handlers
    // may add new ones, which would upset an iteration over the map.
    std::vector<PeerId> peers;
    for (const auto& [peer, messages] : _parked) {
        peers.push_back(peer);
    }
    for (PeerId peer : peers) {
        // The queue is taken out and its entry erased before any message is handled, so an entry
        // found after Handle means that the message was parked again. If a message gets its peer
        // dropped, Handle ignores the rest, as the session is gone.
        std::deque<protocol::Message> messages = std::move(_parked[peer]);
        _parked.erase(peer);
        while (!messages.empty()) {
            const protocol::Message message = std::move(messages.front());
            messages.pop_front();
            Handle(peer, message);
            // With A, B and C queued, where A completes and B must wait again, ParkCurrent makes a
            // new queue holding B and the insert puts C behind it.
            if (auto parked = _parked.find(peer); parked != _parked.end()) {
                // It waits again: the rest stays behind it.
                parked->second.insert(parked->second.end(), messages.begin(), messages.end());
                break;
            }
        }
    }
}

void RoomService::OnDisconnected(PeerId peer, DisconnectCause cause) {
    auto found = _sessions.find(peer);
    // A peer that Drop closed has no session any more, so its seat is not given up a second time
    // when the transport reports the end.
    if (found == _sessions.end()) {
        return;
    }
    // With a grace period of 30 seconds a timeout keeps the seat for that long, while other causes
    // empty it at once. Both ways detach the session from its room, which must happen before
    // Forget erases it.
    if (IsLost(cause) && _limits.RejoinGraceSeconds > 0.0f) {
        KeepSeat(found->second);
    } else {
        Leave(found->second);
    }
    Forget(found);
    PublishRoomList();
}

void RoomService::Tick(float dt) {
    // _now advances here alone, so seat expiry and the pace of remote listings are measured in the
    // sum of tick times, not by a wall clock.
    _now += dt;
    // Expired seats are collected before they are removed, because LeaveSeat changes the members
    // and may erase the room while these loops are still walking over them.
    std::vector<std::pair<std::string, int32_t>> expired;
    for (const auto& [name, room] : _rooms) {
        for (const RoomMember& member : room->Members()) {
            if (member.IsInactive && member.AwayUntil <= _now) {
                expired.emplace_back(name, member.Actor);
            }
        }
    }
    for (const auto& [name, actor] : expired) {
        // Looked up again by name, since LeaveSeat erases a room that it leaves empty and a stored
        // pointer could then dangle.
        if (auto room = _rooms.find(name); room != _rooms.end()) {
            LeaveSeat(*room->second, actor);
        }
    }
    // Poll does not tell which answers came, so every parked peer is tried again; a question still
    // open parks its message once more.
    if (_registry != nullptr && _registry->Poll()) {
        ResumeParked();
    }
    if (!_lobby.empty()) {
        RefreshRemoteRooms(false);
    }
    PublishRoomList();
}

void RoomService::Send(PeerId peer, const protocol::Message& message) {
    _output.Send(peer, ChannelOf(message), message);
}

void RoomService::SendToRoom(const Room& room, const protocol::Message& message,
                             int32_t exceptActor) {
    // The buffer is a member so that its storage is reused between broadcasts. The next SendToRoom
    // overwrites it, so the span passed on is good for this call alone.
    _recipients.clear();
    for (const RoomMember& member : room.Members()) {
        if (member.Actor != exceptActor && !member.IsInactive) {
            _recipients.push_back(member.Peer);
        }
    }
    if (!_recipients.empty()) {
        _output.SendToMany(_recipients, ChannelOf(message), message);
    }
}

void RoomService::Fail(PeerId peer, uint8_t operation, protocol::ErrorCode code,
                       std::string message) {
    Send(peer, protocol::OperationResult{operation, code, std::move(message)});
}

void RoomService::Drop(PeerId peer, DisconnectCause cause, const std::string& reason) {
    auto found = _sessions.find(peer);
    if (found == _sessions.end()) {
        return;
    }
    Log::Info("Room service: closing connection {} ({}): {}", peer, static_cast<int>(cause),
              reason);
    // Leave needs the session to find the seat, so it runs before Forget erases it. The farewell
    // and Close come last and use just the peer's number, because `found` is invalid by then. The
    // room list is not published here; the surrounding OnMessage or Tick does that after its work.
    Leave(found->second);
    Forget(found);
    Send(peer, protocol::Disconnecting{static_cast<uint8_t>(cause)});
    _output.Close(peer, cause);
}

void RoomService::NoteListing(const Room& room) {
    // An empty room is noted as not listed, which makes the lobby drop it. The registry gets no
    // update for it, because LeaveSeat reports it with Remove instead.
    _roomList.Note(room.Info(), room.Options().IsVisible && !room.IsEmpty());
    if (_registry != nullptr && !room.IsEmpty()) {
        _registry->Update(room.Info(), room.Options().IsVisible);
    }
}

void RoomService::EnterLobby(PeerId peer) {
    // The peer joins _lobby before publishing, so it may first receive a delta and then the
    // snapshot. The snapshot repeats those rooms in full, so the delta costs a message but leaves
    // nothing out of date.
    _lobby.insert(peer);
    RefreshRemoteRooms(true);
    PublishRoomList();  // pending changes first, so the snapshot matches what the lobby was told
    const PeerId peers[] = {peer};
    SendRoomList(peers, _roomList.Snapshot());
}

void RoomService::PublishRoomList() {
    if (!_roomList.HasPending()) {
        return;
    }
    // The changes are taken even when the lobby is empty. This brings the published entries up to
    // date, which the snapshot for the next peer to enter is made from.
    std::vector<protocol::RoomInfo> changes = _roomList.TakeChanges();
    if (changes.empty() || _lobby.empty()) {
        return;
    }
    const std::vector<PeerId> peers(_lobby.begin(), _lobby.end());
    SendRoomList(peers, changes);
}

void RoomService::RefreshRemoteRooms(bool now) {
    if (_registry == nullptr || (!now && _now - _remoteListedAt < RemoteListSeconds)) {
        return;
    }
    std::vector<protocol::RoomInfo> rooms;
    const RegistryAnswer answer = _registry->ListRooms(MaxRemoteListed, rooms);
    if (answer == RegistryAnswer::Pending) {
        return;  // asked again at the next tick
    }
    // The time is stamped for a failed answer too, so an unreachable registry is asked at the
    // normal pace and not at every tick. The Pending return above leaves the stamp alone, so that
    // question is repeated soon.
    _remoteListedAt = _now;
    if (answer != RegistryAnswer::Ok) {
        return;  // the lobby keeps what it was told until the registry answers again
    }
    std::set<std::string, std::less<>> listed;
    for (const protocol::RoomInfo& room : rooms) {
        if (!_rooms.contains(room.Name)) {  // this server's rooms are noted as they change
            // Rooms that did not change may be noted on every refresh: TakeChanges drops an entry
            // equal to the published one, so the lobby hears about real differences.
            _roomList.Note(room, true);
            listed.insert(room.Name);
        }
    }
    for (const std::string& name : _remoteListed) {
        if (!listed.contains(name)) {
            _roomList.Note(protocol::RoomInfo{.Name = name}, false);
        }
    }
    _remoteListed = std::move(listed);
}

void RoomService::SendRoomList(std::span<const PeerId> peers,
                               const std::vector<protocol::RoomInfo>& rooms) {
    size_t first = 0;
    // The body runs at least once, so a peer that enters the lobby while no room is listed still
    // gets an empty update as its answer. With a limit of 200 rooms per update, 450 rooms would go
    // out as 200, 200 and 50.
    do {
        const size_t count = std::min(protocol::MaxRoomsPerUpdate, rooms.size() - first);
        const auto begin = rooms.begin() + static_cast<std::ptrdiff_t>(first);
        const protocol::Message update =
            protocol::RoomListUpdate{{begin, begin + static_cast<std::ptrdiff_t>(count)}};
        _output.SendToMany(peers, ChannelOf(update), update);
        first += count;
    } while (first < rooms.size());
}

void RoomService::CreateAndJoin(PeerId peer, Session& session, uint8_t operation, std::string name,
                                protocol::RoomOptions options) {
    // Remembered now because `name` is filled in later. The checks that need no registry come
    // before a name is claimed, so a request refused by them leaves no claim behind, and a request
    // that gets parked has changed nothing and can be replayed.
    const bool named = !name.empty();
    if (name.size() > _limits.MaxNameBytes) {
        Fail(peer, operation, protocol::ErrorCode::InvalidArguments,
             fmt::format("a room name has at most {} bytes", _limits.MaxNameBytes));
        return;
    }
    if (named && _rooms.contains(name)) {
        Fail(peer, operation, protocol::ErrorCode::GameIdAlreadyExists,
             fmt::format("a room named '{}' exists; pick another name", name));
        return;
    }
    if (options.MaxPlayers > _limits.MaxPlayersPerRoom) {
        Fail(peer, operation, protocol::ErrorCode::InvalidArguments,
             fmt::format("a room holds at most {} players", _limits.MaxPlayersPerRoom));
        return;
    }
    if (_rooms.size() >= _limits.MaxRooms) {
        Fail(peer, operation, protocol::ErrorCode::InvalidOperation,
             "the service holds its maximum number of rooms; try again later");
        return;
    }
    // Zero asks for the largest room allowed. It is replaced after the limit check, which zero
    // passes, so that the room is built with a real number of seats.
    if (options.MaxPlayers == 0) {
        options.MaxPlayers = _limits.MaxPlayersPerRoom;
    }
    // The write rules are charged to the same allowance as the properties, so rules that exceed it
    // by themselves could never fit and are refused before a name is claimed.
    if (WriteRules::EstimateBytes(options) > _limits.Room.MaxPropertyBytesPerRoom) {
        Fail(peer, operation, protocol::ErrorCode::InvalidArguments,
             fmt::format("the write rules of a room may take at most {} bytes; declare fewer keys",
                         _limits.Room.MaxPropertyBytesPerRoom));
        return;
    }
    if (std::string bad = BadRecord(options.CustomProperties); !bad.empty()) {
        Fail(peer, operation, protocol::ErrorCode::BadData, std::move(bad));
        return;
    }
    if (!named) {
        protocol::ErrorCode code = protocol::ErrorCode::Ok;
        name = GenerateRoomName(code);
        // An empty name has two meanings: with `code` still Ok the registry has yet to answer,
        // otherwise naming failed and `code` says how.
        if (name.empty() && code == protocol::ErrorCode::Ok) {
            ParkCurrent(peer);  // a claim is on its way
            return;
        }
        if (name.empty()) {
            Fail(peer, operation, code, "the room directory cannot be reached; try again shortly");
            return;
        }
    } else if (!Claim(peer, operation, name)) {
        return;
    }
    // The room is built without properties and then given them through SetRoomProperties, so the
    // first values pass the same limits as later writes. The table is cleared explicitly because a
    // moved-from object need not be empty.
    Hashtable properties = std::move(options.CustomProperties);
    options.CustomProperties.Clear();
    auto room = std::make_unique<Room>(name, std::move(options), _roomsCreated);
    std::string error;
    if (!room->SetRoomProperties(properties, _limits.Room, error)) {
        if (_registry != nullptr) {
            _registry->Remove(name);  // the claim goes with the room that was not made
        }
        Fail(peer, operation, protocol::ErrorCode::InvalidArguments, error);
        return;
    }
    // Counted after the last check that can fail, so a refused room uses up no number. The first
    // room is built with 0 and the next with 1, which gives matchmaking its order of age.
    ++_roomsCreated;
    // The reference is taken before the pointer is moved into the map. The room stays at the same
    // place on the heap, so `created` remains valid, and the map's key is read through it.
    Room& created = *room;
    _rooms.emplace(created.Name(), std::move(room));
    Join(peer, session, created, true);
}

void RoomService::Join(PeerId peer, Session& session, Room& room, bool created) {
    session.Actor = room.AddMember(peer, session.UserId, session.Nickname);
    // The secret is set before the snapshot is made, since the snapshot is what the new member
    // receives about its seat.
    room.FindMember(session.Actor)->Secret = RejoinSecret::New();
    _lobby.erase(peer);
    // This plain pointer stays valid because a room is erased when it has no members left, and
    // Leave and KeepSeat clear it when the session gives up its connected seat. It must be set
    // before NotePresence, which reports it.
    session.CurrentRoom = &room;
    NotePresence(session);
    // The newcomer gets the room first, then the objects in it, and the others are told last.
    // Everything is sent before any other message is handled, so later events reach a client that
    // already knows the room.
    Send(peer, room.Snapshot(session.Actor, created));
    for (const protocol::Instantiation& object : room.Objects()) {
        Send(peer, protocol::Instantiated{object});
    }
    SendToRoom(room, protocol::PlayerEntered{room.PublicInfo(room.Members().back())},
               session.Actor);
    NoteListing(room);
}

void RoomService::Rejoin(PeerId peer, Session& session, Room& room, RoomMember& member) {
    // The seat is taken over, not added, so the actor number and what the room keeps under it stay
    // as they were. AwayUntil may keep its old value, since Tick looks at it just for inactive
    // members.
    member.Peer = peer;
    member.IsInactive = false;
    member.Secret = RejoinSecret::New();  // the one used is spent
    session.Actor = member.Actor;
    session.CurrentRoom = &room;
    _lobby.erase(peer);
    Send(peer, room.Snapshot(session.Actor, false));
    for (const protocol::Instantiation& object : room.Objects()) {
        Send(peer, protocol::Instantiated{object});
    }
    SendToRoom(room, protocol::PlayerActivity{session.Actor, false}, session.Actor);
}

void RoomService::Leave(Session& session) {
    Room* room = session.CurrentRoom;
    if (room == nullptr) {
        return;
    }
    const int32_t actor = session.Actor;
    // The session is detached before LeaveSeat, which may destroy the room. The actor number is
    // saved first because it is reset here, and `room` must not be used after the call.
    session.CurrentRoom = nullptr;
    session.Actor = 0;
    LeaveSeat(*room, actor);
}

void RoomService::KeepSeat(Session& session) {
    Room* room = session.CurrentRoom;
    if (room == nullptr) {
        return;
    }
    RoomMember& member = *room->FindMember(session.Actor);
    // The member is not removed, so its seat and objects stay in the room and no one is told that
    // it left. Peer 0 with IsInactive set makes SendToRoom and SendToActor pass over it.
    member.Peer = 0;
    member.IsInactive = true;
    // With _now at 100 and a grace period of 30, the seat is given up at the first tick that
    // brings _now to 130 or more, unless Rejoin takes it before.
    member.AwayUntil = _now + _limits.RejoinGraceSeconds;
    session.CurrentRoom = nullptr;
    session.Actor = 0;
    // The period is rounded up to whole seconds for the notice: 2.5 is announced as 3, so the
    // members are not told a shorter wait than the real one.
    SendToRoom(*room, protocol::PlayerActivity{
                          member.Actor, true,
                          static_cast<uint16_t>(std::ceil(_limits.RejoinGraceSeconds))});
}

void RoomService::LeaveSeat(Room& room, int32_t actor) {
    // Read before RemoveMember, which may pass the role on; comparing afterwards shows whether the
    // others need a MasterChanged.
    const int32_t oldMaster = room.MasterActor();
    // RemoveMember gives back the views that went with the member. The others hear of these first,
    // then of the departure, then of a new master, and the one who left gets none of it because it
    // is no longer a member.
    for (int32_t viewId : room.RemoveMember(actor)) {
        SendToRoom(room, protocol::Destroyed{viewId});
    }
    SendToRoom(room, protocol::PlayerLeft{actor});
    if (room.MasterActor() != oldMaster && !room.IsEmpty()) {
        SendToRoom(room, protocol::MasterChanged{room.MasterActor()});
    }
    // Must come before the erase below, as it reads the room's name and options.
    NoteListing(room);
    if (room.IsEmpty()) {
        if (_registry != nullptr) {
            _registry->Remove(std::string(room.Name()));
        }
        // Erased through an iterator because the name passed to find belongs to the room about to
        // be destroyed. After this `room` dangles, so a caller must not use its reference again
        // unless it knows that another member remains.
        _rooms.erase(_rooms.find(room.Name()));
    }
}

std::string RoomService::GenerateRoomName(protocol::ErrorCode& code) {
    // Other servers of a registry count their rooms from 1 too: after this many names taken
    // elsewhere in a row, the registry is more likely failing than full.
    constexpr int MaxTakenInARow = 64;
    int taken = 0;
    // Starts after the number of rooms made so far: with two created, "room-3" is tried first, and
    // if a client has already given a room here that name, "room-4" follows. Names in use here are
    // skipped without asking the registry and do not count as taken.
    for (uint64_t n = _roomsCreated + 1;; ++n) {
        std::string name = fmt::format("room-{}", n);
        if (_rooms.contains(name)) {
            continue;
        }
        const RegistryAnswer answer =
            _registry != nullptr ? _registry->Claim(name) : RegistryAnswer::Ok;
        if (answer == RegistryAnswer::Ok) {
            return name;
        }
        if (answer == RegistryAnswer::Pending) {
            return "";  // with `code` Ok
        }
        // An answer other than Taken ends the search at once, while a taken name leads to the next
        // number until the limit is reached. A name that is free returns earlier, so the names
        // counted are always in a row.
        if (answer != RegistryAnswer::Taken || ++taken == MaxTakenInARow) {
            code = protocol::ErrorCode::InvalidOperation;
            return "";
        }
    }
}

bool RoomService::Claim(PeerId peer, uint8_t operation, const std::string& name) {
    // Without a registry the caller's own check of _rooms is enough and the claim succeeds. On
    // false the peer has been answered or its message parked, so the caller must return without
    // sending anything.
    switch (_registry != nullptr ? _registry->Claim(name) : RegistryAnswer::Ok) {
        case RegistryAnswer::Ok:
            return true;
        case RegistryAnswer::Taken:
            Fail(peer, operation, protocol::ErrorCode::GameIdAlreadyExists,
                 fmt::format("a room named '{}' exists; pick another name", name));
            return false;
        case RegistryAnswer::Pending:
            ParkCurrent(peer);
            return false;
        case RegistryAnswer::NotFound:
        case RegistryAnswer::Unavailable:
            break;
    }
    Fail(peer, operation, protocol::ErrorCode::InvalidOperation,
         "the room directory cannot be reached; try again shortly");
    return false;
}

bool RoomService::IsMaster(const Session& session) const {
    // The room is tested first because actor numbers have a meaning just inside a room; a session
    // outside one holds 0.
    return session.CurrentRoom != nullptr && session.CurrentRoom->MasterActor() == session.Actor;
}

void RoomService::NotePresence(const Session& session) {
    if (_registry != nullptr) {
        _registry->Present(
            session.UserId.Str(),
            std::string(session.CurrentRoom != nullptr ? session.CurrentRoom->Name() : ""));
    }
}

void RoomService::Forget(std::unordered_map<PeerId, Session>::iterator session) {
    // The peer and user id are copied out because the erase destroys both. The caller must have
    // given up or kept the seat already, or the room would go on sending to a peer that has no
    // session.
    const PeerId peer = session->first;
    const std::string userId = session->second.Greeted ? session->second.UserId.Str() : "";
    _sessions.erase(session);
    _lobby.erase(peer);
    // Messages still waiting for the registry go with the connection, so ResumeParked does not
    // bring them back.
    _parked.erase(peer);
    // Runs after the erase, so the search for another connection of the user cannot find this one.
    // A peer that never said Hello passes "", which reports nothing.
    NoteAbsence(userId);
}

void RoomService::NoteAbsence(const std::string& userId) {
    if (_registry == nullptr || userId.empty()) {
        return;
    }
    for (const auto& [peer, session] : _sessions) {
        if (session.Greeted && session.UserId == userId) {
            // The registry holds a place per user, so the remaining connection's room is reported
            // again; otherwise it could go on naming the room of the connection that ended.
            NotePresence(session);  // the user is still here through another connection
            return;
        }
    }
    _registry->Absent(userId);
}

std::string RoomService::BadRecord(const Value& value) const {
    if (const auto* custom = value.TryGet<CustomValue>()) {
        auto layout = _records.find(custom->Code);
        // An empty result means that no fault was found. Codes without a registered layout pass
        // unchecked, so clients may send records of their own that the service knows nothing
        // about.
        if (layout == _records.end() || custom->Payload == nullptr) {
            return {};
        }
        std::string fault = layout->second.Check(*custom->Payload);
        return fault.empty() ? fault
                             : fmt::format("custom record of code {}: {}", custom->Code, fault);
    }
    // Arrays and tables are searched to their full depth, so a bad record cannot pass by being
    // nested. The first fault found ends the search.
    if (std::shared_ptr<ValueArray> array = value.Array()) {
        for (const Value& item : *array) {
            if (std::string fault = BadRecord(item); !fault.empty()) {
                return fault;
            }
        }
    } else if (std::shared_ptr<Hashtable> table = value.Table()) {
        return BadRecord(*table);
    }
    return {};
}

std::string RoomService::BadRecord(const Hashtable& table) const {
    for (const auto& [key, value] : table) {
        if (std::string fault = BadRecord(value); !fault.empty()) {
            // Each table on the way out adds its key in front, so a bad record under "b" inside
            // "a" reads "'a': 'b': custom record of code 7: ..." and shows where it lies.
            return fmt::format("'{}': {}", key, fault);
        }
    }
    return {};
}
