#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/Value.h"

class CustomTypes;

// The messages between a client and the room service. Their byte form is documented in
// docs/protocol.md; Encode and Decode are its only implementation. Every message travels on the
// reliable channel except BodySync and BodySyncRelay (unreliable).
namespace protocol {

// Bumped on every change of the byte form; client and server refuse each other on a mismatch.
constexpr uint16_t Version = 4;

// The UDP port that fourfold-server listens on and a client connects to unless told otherwise.
constexpr uint16_t DefaultPort = 27960;

// Limits on what a peer may send; larger input is refused as bad data. MaxMessageBytes leaves
// room for a JoinedRoom of a room filled to the room service's limits (its properties, members
// and names; RoomService checks the sum at compile time). What grows without such a bound (the
// cached objects of a room, the room list) travels as a series of messages instead.
constexpr size_t MaxMessageBytes = 64 * 1024;
constexpr size_t MaxStringBytes = 1024;
constexpr size_t MaxCollectionItems = 256;
constexpr size_t MaxNestingDepth = 8;

// Result codes of room operations. 0 is success; the others carry a message too.
enum class ErrorCode : int16_t {
    Ok = 0,
    GameIdAlreadyExists = 32766,  // a room with that name exists
    GameFull = 32765,
    GameClosed = 32764,
    GameDoesNotExist = 32758,
    NoRandomMatchFound = 32760,
    InvalidOperation = 32759,  // not allowed in the current state (not in a room, ...)
    InvalidArguments = 32757,  // bad name, bad options, values over the limits
    NotMaster = 32756,         // only the master client may do this
    BadData = 32755,           // a custom record whose payload its known layout refuses
    SecretRefused = 32754,     // a rejoin secret that names no away seat (wrong, used or expired)
    ActorActive = 32753,       // a rejoin for a seat that an active connection still holds
};

enum class RpcTarget : uint8_t { All = 0, Others = 1, MasterClient = 2, Player = 3 };

// A room key that members other than the master client may write. With a WriterKey, only a
// member whose own player property WriterKey holds the integer WriterValue may write it (the
// member in one seat writes that seat's key).
struct MemberRoomKey {
    std::string Key;
    std::string WriterKey;  // "": any member
    int32_t WriterValue = 0;
};

struct RoomOptions {
    uint8_t MaxPlayers = 4;  // 0: no limit other than the service's
    bool IsVisible = true;
    bool IsOpen = true;
    bool PublishUserId = false;
    Hashtable CustomProperties;
    // Write rules, fixed by the room's creator: the master client writes every room key and
    // every player's keys; members write the room keys listed here and their own player keys,
    // except those in MasterPlayerKeys, which only the master writes (also on a member's own
    // table).
    std::vector<MemberRoomKey> MemberRoomKeys;
    std::vector<std::string> MasterPlayerKeys;
};

struct PlayerInfo {
    int32_t Actor = 0;
    std::string UserId;  // empty unless the room publishes user ids (or it is the receiver)
    std::string Nickname;
    Hashtable Properties;
    bool IsInactive = false;  // its connection is lost and the seat waits for it to rejoin
};

struct RoomInfo {
    std::string Name;
    uint8_t PlayerCount = 0;
    uint8_t MaxPlayers = 0;
    bool IsOpen = true;
    bool Removed = false;  // in a room-list update: the room is gone or hidden
};

// A network-instantiated object: which template, where, and its view ids (one per network
// identity of the template, in template order).
struct Instantiation {
    int32_t Owner = 0;
    std::string Template;
    Vector3 Position;
    Quaternion Rotation;
    std::vector<int32_t> ViewIds;
    ValueArray Data;
};

// ---- client to server ----
struct Hello {
    uint16_t ProtocolVersion = Version;
    std::string UserId;
    std::string Nickname;
    std::string GameVersion;
};
struct JoinLobby {};
struct CreateRoom {
    std::string Name;  // empty: the service picks a name
    RoomOptions Options;
};
struct JoinRoom {
    std::string Name;
};
struct JoinRandomRoom {
    bool CreateIfNone = false;  // join-random-or-create
    RoomOptions Options;        // for the room created when none matches
    std::string Name;           // for the room created when none matches; empty: service picks
};
struct LeaveRoom {};
struct SetRoomProperties {
    Hashtable Properties;
};
struct SetPlayerProperties {
    int32_t Actor = 0;
    Hashtable Properties;
};
struct SetRoomFlags {
    std::optional<bool> IsOpen;
    std::optional<bool> IsVisible;
};
struct SendRpc {
    int32_t ViewId = 0;
    std::string Method;
    ValueArray Args;
    RpcTarget Target = RpcTarget::All;
    int32_t TargetActor = 0;  // for RpcTarget::Player
};
struct Instantiate {
    Instantiation Object;  // Owner is ignored: the sender owns what it instantiates
};
struct DestroyObject {
    int32_t ViewId = 0;
};
struct LoadScene {
    std::string Name;
};
struct FindFriends {
    std::vector<std::string> UserIds;
};
struct CloseConnection {
    int32_t Actor = 0;
};
struct NicknameChange {
    std::string Nickname;
};
struct BodySync {
    int32_t ViewId = 0;
    uint32_t Sequence = 0;
    Vector2 Position;
    Vector2 Velocity;
    float Rotation = 0.0f;
};

// ---- server to client ----
struct Welcome {
    uint16_t ProtocolVersion = Version;
};
struct OperationResult {
    uint8_t Operation = 0;  // the message kind of the operation answered
    ErrorCode Code = ErrorCode::Ok;
    std::string Message;
};
struct JoinedRoom {
    std::string Name;
    bool Created = false;  // this client created the room
    RoomOptions Options;   // CustomProperties: the room's properties now
    int32_t LocalActor = 0;
    int32_t MasterActor = 0;
    std::vector<PlayerInfo> Players;
    std::string Scene;  // the room's synchronised scene ("" when none loaded yet)
    // Gives this actor back to a new connection of the receiver (RejoinRoom) after its
    // connection is lost; good for one rejoin, for this actor in this room only. Never logged.
    std::string RejoinSecret;
    // The cached instantiations of the scene follow as Instantiated messages, in cache order.
};
struct LeftRoom {};
struct PlayerEntered {
    PlayerInfo Player;
};
struct PlayerLeft {
    int32_t Actor = 0;
};
struct MasterChanged {
    int32_t Actor = 0;
};
struct RoomPropertiesChanged {
    int32_t Sender = 0;
    Hashtable Properties;
};
struct PlayerPropertiesChanged {
    int32_t Sender = 0;
    int32_t Actor = 0;
    Hashtable Properties;
};
struct RoomFlagsChanged {
    bool IsOpen = true;
    bool IsVisible = true;
};
struct RpcEvent {
    int32_t Sender = 0;
    int32_t ViewId = 0;
    std::string Method;
    ValueArray Args;
};
struct Instantiated {
    Instantiation Object;
};
struct Destroyed {
    int32_t ViewId = 0;
};
struct SceneLoad {
    std::string Name;
};
// Rooms in one RoomListUpdate at most; a longer list goes out as several updates, which the
// receiver merges one after the other like any delta.
constexpr size_t MaxRoomsPerUpdate = 200;

struct RoomListUpdate {
    std::vector<RoomInfo> Rooms;  // rooms whose entry changed (or every room, on entering)
};
struct FriendInfo {
    std::string UserId;
    bool IsOnline = false;
    std::string Room;  // "" when not in a room
};
struct FriendList {
    std::vector<FriendInfo> Friends;
};
struct NicknameChanged {
    int32_t Actor = 0;
    std::string Nickname;
};
struct Disconnecting {
    uint8_t Cause = 0;  // a DisconnectCause, sent just before the server closes the connection
};
struct BodySyncRelay {
    int32_t Sender = 0;
    BodySync Body;
};
// Client to server: takes back the actor that `Secret` was given for, in room `Name`.
struct RejoinRoom {
    std::string Name;
    std::string Secret;
};
// A member's connection was lost and its seat waits (IsInactive), or it came back.
struct PlayerActivity {
    int32_t Actor = 0;
    bool IsInactive = false;
    uint16_t WaitSeconds = 0;  // with IsInactive: how long the seat waits, whole seconds
};
// Server to client, instead of an answer: the room that a JoinRoom, JoinRandomRoom or
// RejoinRoom asked for lives on another server of the cluster (or a random create is best made
// there). The client connects to Address, says Hello and asks there again: Operation is the
// kind to send (JoinRoom for Name, RejoinRoom for Name with its secret, CreateRoom with the
// options of its own request, Name "" when the service picks it).
struct Redirect {
    uint8_t Operation = 0;
    std::string Address;  // HOST:PORT
    std::string Name;
};

// Every message kind; the variant's index is the kind byte of the byte form and must not be
// reordered (append new kinds at the end).
using Message = std::variant<
    Hello, JoinLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom, SetRoomProperties,
    SetPlayerProperties, SetRoomFlags, SendRpc, Instantiate, DestroyObject, LoadScene, FindFriends,
    CloseConnection, NicknameChange, BodySync, Welcome, OperationResult, JoinedRoom, LeftRoom,
    PlayerEntered, PlayerLeft, MasterChanged, RoomPropertiesChanged, PlayerPropertiesChanged,
    RoomFlagsChanged, RpcEvent, Instantiated, Destroyed, SceneLoad, RoomListUpdate, FriendList,
    NicknameChanged, Disconnecting, BodySyncRelay, RejoinRoom, PlayerActivity, Redirect>;

// The kind byte of message type T: its index in Message.
template <class T, size_t Kind = 0>
constexpr uint8_t KindOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<Kind, Message>, T>) {
        return static_cast<uint8_t>(Kind);
    } else {
        return KindOf<T, Kind + 1>();
    }
}

// The byte form of `message`; empty when it cannot be encoded (a value over a limit, a custom
// record that `types` cannot serialise), and the reason is logged.
std::vector<uint8_t> Encode(const Message& message, const CustomTypes* types = nullptr);
// As Encode, into `bytes` (replaced; its capacity is reused); false, with `bytes` empty, when
// the message cannot be encoded.
bool EncodeInto(const Message& message, std::vector<uint8_t>& bytes,
                const CustomTypes* types = nullptr);

// The bytes that the byte form of `message` takes, also past MaxMessageBytes; nullopt when it
// cannot be encoded at all. Logs nothing and keeps no bytes (it counts them): it lets a sender
// check a message before committing to it.
std::optional<size_t> EncodedSize(const Message& message, const CustomTypes* types = nullptr);

// Decodes one message from untrusted bytes. Never reads past `bytes`, never crashes: on any
// fault (truncation, unknown kind or tag, limits exceeded, trailing bytes) it returns the
// reason in `error` and nullopt. Custom values whose code `types` knows are decoded to their
// records; others keep their payload bytes.
std::optional<Message> Decode(std::span<const uint8_t> bytes, const CustomTypes* types,
                              std::string& error);

}  // namespace protocol
