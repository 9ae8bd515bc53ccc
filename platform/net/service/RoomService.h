#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/service/CompactText.h"
#include "platform/net/service/RecordLayout.h"
#include "platform/net/service/Room.h"
#include "platform/net/service/RoomList.h"
#include "platform/net/service/RoomRegistry.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// Where the room service's messages go: a host encodes them for a transport, a test records them.
class RoomServiceOutput {
public:
    virtual ~RoomServiceOutput() = default;
    // Sends `message` to `peer` on `channel` (the service picks it with RoomService::ChannelOf).
    virtual void Send(PeerId peer, Channel channel, const protocol::Message& message) = 0;
    // Sends the same `message` to every peer of `peers`, in that order; a host overrides it to
    // encode the message once for all of them.
    virtual void SendToMany(std::span<const PeerId> peers, Channel channel,
                            const protocol::Message& message);
    // Ends the connection of `peer`. The service has forgotten the peer when it calls this.
    virtual void Close(PeerId peer, DisconnectCause cause) = 0;
};

// What the whole service may hold.
struct RoomServiceLimits {
    uint8_t MaxPlayersPerRoom = 16;  // room options above this are refused; 0 there means this
    size_t MaxRooms = 4096;
    size_t MaxNameBytes = 64;   // room and scene names
    size_t MaxUserBytes = 128;  // user ids and nicknames
    // How long a member whose connection was lost keeps its seat for a rejoin (the match
    // pauses meanwhile); 0: it leaves at once.
    float RejoinGraceSeconds = 30.0f;
    RoomLimits Room;
};

// The server logic of the game's networking service, independent of the game and of any
// transport: connections say Hello, join the lobby, create and join rooms, share properties,
// relay remote calls and body sync, instantiate and destroy network objects, load scenes for
// the whole room, look up friends and close each other's connections (the master only).
//
// Contracts the clients rely on:
// - A connection must say Hello first; a protocol version mismatch is answered with
//   Disconnecting{ProtocolMismatch} and the connection is closed. Any other message before
//   Hello, or a message of a server-to-client kind, closes the connection with BadData.
// - A failed operation is answered with OperationResult{kind of the request, code, message}
//   to the sender only; nothing else changes. Successful joins are answered with JoinedRoom.
// - Actor numbers run 1, 2, 3, ... per room and are never reused in it. The master client is
//   the member with the lowest actor number; when it leaves, every member gets MasterChanged.
// - Room and player property changes go to every member, the writer included, in the order the
//   service applies them, also when a value is unchanged. A null value removes its key. The
//   master client writes the room's keys and every player's; another member writes only the
//   room keys that the room's write rules open to it and its own player keys (actor 0: the
//   writer's own) but those the rules keep for the master (WriteRules); others get NotMaster.
//   A change whose notice would pass MaxMessageBytes is refused with InvalidArguments; a
//   refused change is applied nowhere.
// - Remote calls: All reaches every member, the sender included (the sender must not run the
//   call locally as well); Others every member but the sender; MasterClient the master (also
//   when it is the sender); Player the one member (dropped when it has left). The sender is
//   stamped by the service.
// - Instantiate, DestroyObject and LoadScene take effect at the sender at once, so their
//   notices (Instantiated, Destroyed, SceneLoad) go to the other members only. Destroyed names
//   the object's first view id. Destroying an unknown view id is a no-op (owner and master may
//   race to destroy the same object).
// - An actor instantiates with view ids in its own range (actor * 1000 + 1 .. actor * 1000 +
//   999) and owns those objects; the master also instantiates room objects (ids 1 .. 999,
//   Owner 0), which outlive it. Only the owner or the master destroys an object. When a member
//   leaves, the objects it owns are destroyed: the others get Destroyed for each, then
//   PlayerLeft, then MasterChanged when the master left.
// - LoadScene (master only) sets the room's scene and drops the cache of instantiations; a late
//   joiner gets the scene in JoinedRoom and then each cached object as an Instantiated, in the
//   order they were instantiated, before any other message.
// - SetRoomFlags, LoadScene and CloseConnection are for the master only (NotMaster otherwise).
//   RoomFlagsChanged goes to every member. A closed connection gets Disconnecting{ClosedByMaster};
//   the master gets OperationResult Ok.
// - Lobby: JoinLobby answers with every listed (visible) room; afterwards, while the peer is
//   in the lobby and not in a room, each update holds only the rooms whose entry changed. A
//   peer that leaves its room returns to the lobby with a full list again. Hidden rooms are
//   reported as removed. A list of more than MaxRoomsPerUpdate rooms goes out as several
//   consecutive updates; the receiver merges each into what it knows.
// - JoinRandomRoom picks the oldest open, visible room with a free seat.
// - With a registry (several servers sharing one directory), a room name is claimed from it
//   before the room is created here, so no two servers hold rooms of one name; a name taken
//   elsewhere fails with GameIdAlreadyExists, and a registry that cannot be reached fails the
//   create with InvalidOperation. Every room's entry goes to the registry as it changes and
//   leaves it with the room. A JoinRoom or RejoinRoom of a name held elsewhere is answered
//   with Redirect to that server; JoinRandomRoom takes the oldest open room of the whole
//   cluster (a Redirect when it is elsewhere) and, with none, creates on the least loaded
//   server (a Redirect to create there when that is another). Greeted users and the rooms they are
//   in go to the registry too, and FindFriends answers from it (from this service alone while it
//   cannot be reached). The lobby lists the rooms of every server: the others' are read from
//   the registry when a peer enters the lobby and every RemoteListSeconds while it has peers.
//   Rooms in play never depend on the registry, and a registry that answers later never holds
//   them up: a request that waits for its answer (and what its peer sends after it) is handled
//   when the answer comes, in order.
// - Custom records of the codes it knows (the roster entry, 79) are checked against their
//   layout where they are stored (properties, instantiation data): a write holding a payload
//   the layout refuses is refused whole with BadData, so no member can store a value that
//   every later joiner would fail to read.
class RoomService {
public:
    // How often the lobby's list of other servers' rooms is read again, and how many it holds.
    static constexpr double RemoteListSeconds = 2.0;
    static constexpr size_t MaxRemoteListed = protocol::MaxRoomsPerUpdate;

    // `registry`, when given, must outlive the service.
    explicit RoomService(RoomServiceOutput& output, RoomServiceLimits limits = {},
                         RoomRegistry* registry = nullptr);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // A new connection; it must say Hello before anything else.
    void OnConnected(PeerId peer);
    // One message from `peer`, already decoded.
    void OnMessage(PeerId peer, const protocol::Message& message);
    // The connection ended; a lost one (Timeout, None) keeps its seat for the grace time,
    // any other cause leaves the room. Unknown peers are ignored.
    void OnDisconnected(PeerId peer, DisconnectCause cause = DisconnectCause::ClientRequest);
    // Advances the service's clock: seats whose grace ran out are left, and what waited for
    // the registry's answers is handled when they came.
    void Tick(float dt);

    // The channel that carries messages of this kind.
    static Channel ChannelOf(const protocol::Message& message);

    // The limits from now on: rooms over a lower MaxRooms stay open, but no room is created
    // until fewer are; a lower MaxPlayersPerRoom binds the rooms created from now on; the
    // grace applies to the seats lost from now on.
    void SetLimits(const RoomServiceLimits& limits) { _limits = limits; }
    const RoomServiceLimits& Limits() const { return _limits; }

    size_t PeerCount() const { return _sessions.size(); }
    // Whether some peer's request waits for the registry (the host polls more often then).
    bool IsWaitingForRegistry() const { return !_parked.empty(); }
    size_t RoomCount() const { return _rooms.size(); }
    // The room of that name, or nullptr (for inspection by tools and tests).
    const Room* FindRoom(const std::string& name) const;

private:
    // Every connection has one, so its texts are compact and its fields leave no padding.
    struct Session {
        CompactText UserId;
        CompactText Nickname;
        Room* CurrentRoom = nullptr;
        int32_t Actor = 0;
        bool Greeted = false;
        bool InLobby = false;
    };

    class Dispatch;

    // Handles one message of `peer` now.
    void Handle(PeerId peer, const protocol::Message& message);
    // Keeps the message being handled for `peer` until the registry's answer comes; what the
    // peer sends meanwhile waits behind it.
    void ParkCurrent(PeerId peer);
    // Handles again what waits, now that the registry answered.
    void ResumeParked();

    void Send(PeerId peer, const protocol::Message& message);
    void SendToRoom(const Room& room, const protocol::Message& message, int32_t exceptActor = 0);
    void Fail(PeerId peer, uint8_t operation, protocol::ErrorCode code, std::string message);
    // Forgets the peer (it leaves its room) and closes its connection with `cause`.
    void Drop(PeerId peer, DisconnectCause cause, const std::string& reason);
    void NoteListing(const Room& room);
    // Puts `peer` in the lobby and sends it every listed room.
    void EnterLobby(PeerId peer);
    void PublishRoomList();
    // Notes the rooms of the registry's other servers in the lobby's list, when the list is
    // older than RemoteListSeconds (or `now`): they reach the lobby as any change does.
    void RefreshRemoteRooms(bool now);
    // Sends `rooms` to `peers` in updates of at most MaxRoomsPerUpdate rooms (one update when
    // there are none).
    void SendRoomList(std::span<const PeerId> peers, const std::vector<protocol::RoomInfo>& rooms);

    // Creates a room (name checked against the existing ones) and puts the peer in it.
    void CreateAndJoin(PeerId peer, Session& session, uint8_t operation, std::string name,
                       protocol::RoomOptions options);
    void Join(PeerId peer, Session& session, Room& room, bool created);
    void Leave(Session& session);
    // The leave rules for `actor` of `room`: its objects destroyed, PlayerLeft, the master
    // switched; an empty room is removed.
    void LeaveSeat(Room& room, int32_t actor);
    // Keeps the session's seat for a rejoin and tells the other members it is away.
    void KeepSeat(Session& session);
    void Rejoin(PeerId peer, Session& session, Room& room, RoomMember& member);
    // A name for a room created without one: free here and claimed from the registry (empty
    // with `code` set when it cannot be had).
    std::string GenerateRoomName(protocol::ErrorCode& code);
    // Claims `name` from the registry, when there is one; fails the operation when it cannot.
    bool Claim(PeerId peer, uint8_t operation, const std::string& name);
    bool IsMaster(const Session& session) const;
    // Tells the registry where the session's user is now.
    void NotePresence(const Session& session);
    // Tells the registry that `userId` left, unless another connection here has that user id.
    void NoteAbsence(const std::string& userId);
    // Drops a peer's session, its lobby and parked entries, and notes its user's absence.
    void Forget(std::unordered_map<PeerId, Session>::iterator session);
    // Why `value` (or a value inside it) is a custom record of a known code whose payload its
    // layout refuses; "" when there is none.
    std::string BadRecord(const Value& value) const;
    std::string BadRecord(const Hashtable& table) const;

    RoomServiceOutput& _output;
    RoomServiceLimits _limits;
    RoomRegistry* _registry;
    std::unordered_map<PeerId, Session> _sessions;
    std::set<PeerId> _lobby;  // in the lobby and not in a room: they get room-list updates
    // Keyed by each room's own name, which lives as long as the room.
    std::map<std::string_view, std::unique_ptr<Room>, std::less<>> _rooms;
    RoomList _roomList;
    // Messages that wait for the registry's answer, per peer, in arrival order.
    std::map<PeerId, std::deque<protocol::Message>> _parked;
    const protocol::Message* _handling = nullptr;  // the message being handled
    // The rooms of other servers that the lobby's list holds, and when it last asked for them.
    std::set<std::string, std::less<>> _remoteListed;
    double _remoteListedAt = 0.0;
    uint64_t _roomsCreated = 0;
    double _now = 0.0;                         // seconds of Tick
    std::vector<PeerId> _recipients;           // scratch of SendToRoom, kept to spare an allocation
    std::map<uint8_t, RecordLayout> _records;  // the custom record codes whose layout it knows
};
