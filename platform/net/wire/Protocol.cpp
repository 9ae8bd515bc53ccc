/*
 * Turns a Message into bytes and back: a kind byte, which is the index in the variant, then the
 * record's fields in the order of its Fields list. FieldWriter and FieldReader walk that list,
 * descending into nested records, vectors and optionals, and stop at the first fault, which stays
 * in the byte stream for the caller to report. The encoding functions share Write. Decode checks
 * size and kind, lets a greeting of another version through early, and otherwise accepts a message
 * only when its bytes are used up exactly.
 */
#include "platform/net/wire/Protocol.h"

#include <array>
#include <tuple>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"
#include "platform/net/wire/Transport.h"
#include "platform/net/wire/ValueCodec.h"

namespace protocol {
namespace {

// The kind byte is the variant index, so the order of the alternatives in Message is part of the
// byte form. KindNames must follow the same order: a surplus name fails to compile, but a missing
// one leaves a null pointer at the end.
constexpr size_t KindCount = std::variant_size_v<Message>;

// Names of the message kinds, by kind byte, for log lines.
constexpr std::array<const char*, KindCount> KindNames = {
    "Hello",
    "JoinLobby",
    "CreateRoom",
    "JoinRoom",
    "JoinRandomRoom",
    "LeaveRoom",
    "SetRoomProperties",
    "SetPlayerProperties",
    "SetRoomFlags",
    "SendRpc",
    "Instantiate",
    "DestroyObject",
    "LoadScene",
    "FindFriends",
    "CloseConnection",
    "NicknameChange",
    "BodySync",
    "Welcome",
    "OperationResult",
    "JoinedRoom",
    "LeftRoom",
    "PlayerEntered",
    "PlayerLeft",
    "MasterChanged",
    "RoomPropertiesChanged",
    "PlayerPropertiesChanged",
    "RoomFlagsChanged",
    "RpcEvent",
    "Instantiated",
    "Destroyed",
    "SceneLoad",
    "RoomListUpdate",
    "FriendList",
    "NicknameChanged",
    "Disconnecting",
    "BodySyncRelay",
    "RejoinRoom",
    "PlayerActivity",
    "Redirect",
};

template <class T>
struct Tag {};

// The fields of every record, in byte-form order (the order of the struct's declaration).
// Encoding and decoding both walk these lists, so the two directions cannot disagree.
constexpr auto Fields(Tag<MemberRoomKey>) {
    return std::tuple{&MemberRoomKey::Key, &MemberRoomKey::WriterKey, &MemberRoomKey::WriterValue};
}
constexpr auto Fields(Tag<RoomOptions>) {
    return std::tuple{&RoomOptions::MaxPlayers,       &RoomOptions::IsVisible,
                      &RoomOptions::IsOpen,           &RoomOptions::PublishUserId,
                      &RoomOptions::CustomProperties, &RoomOptions::MemberRoomKeys,
                      &RoomOptions::MasterPlayerKeys};
}
constexpr auto Fields(Tag<PlayerInfo>) {
    return std::tuple{&PlayerInfo::Actor, &PlayerInfo::UserId, &PlayerInfo::Nickname,
                      &PlayerInfo::Properties, &PlayerInfo::IsInactive};
}
constexpr auto Fields(Tag<RoomInfo>) {
    return std::tuple{&RoomInfo::Name, &RoomInfo::PlayerCount, &RoomInfo::MaxPlayers,
                      &RoomInfo::IsOpen, &RoomInfo::Removed};
}
constexpr auto Fields(Tag<Instantiation>) {
    return std::tuple{&Instantiation::Owner,    &Instantiation::Template, &Instantiation::Position,
                      &Instantiation::Rotation, &Instantiation::ViewIds,  &Instantiation::Data};
}
constexpr auto Fields(Tag<FriendInfo>) {
    return std::tuple{&FriendInfo::UserId, &FriendInfo::IsOnline, &FriendInfo::Room};
}
constexpr auto Fields(Tag<Hello>) {
    return std::tuple{&Hello::ProtocolVersion, &Hello::UserId, &Hello::Nickname,
                      &Hello::GameVersion};
}
constexpr auto Fields(Tag<JoinLobby>) {
    // An empty list makes the message its kind byte alone; the walk over no fields counts as a
    // success.
    return std::tuple{};
}
constexpr auto Fields(Tag<CreateRoom>) {
    return std::tuple{&CreateRoom::Name, &CreateRoom::Options};
}
constexpr auto Fields(Tag<JoinRoom>) {
    return std::tuple{&JoinRoom::Name};
}
constexpr auto Fields(Tag<JoinRandomRoom>) {
    return std::tuple{&JoinRandomRoom::CreateIfNone, &JoinRandomRoom::Options,
                      &JoinRandomRoom::Name};
}
constexpr auto Fields(Tag<LeaveRoom>) {
    return std::tuple{};
}
constexpr auto Fields(Tag<SetRoomProperties>) {
    return std::tuple{&SetRoomProperties::Properties};
}
constexpr auto Fields(Tag<SetPlayerProperties>) {
    return std::tuple{&SetPlayerProperties::Actor, &SetPlayerProperties::Properties};
}
constexpr auto Fields(Tag<SetRoomFlags>) {
    return std::tuple{&SetRoomFlags::IsOpen, &SetRoomFlags::IsVisible};
}
constexpr auto Fields(Tag<SendRpc>) {
    return std::tuple{&SendRpc::ViewId, &SendRpc::Method, &SendRpc::Args, &SendRpc::Target,
                      &SendRpc::TargetActor};
}
constexpr auto Fields(Tag<Instantiate>) {
    return std::tuple{&Instantiate::Object};
}
constexpr auto Fields(Tag<DestroyObject>) {
    return std::tuple{&DestroyObject::ViewId};
}
constexpr auto Fields(Tag<LoadScene>) {
    return std::tuple{&LoadScene::Name};
}
constexpr auto Fields(Tag<FindFriends>) {
    return std::tuple{&FindFriends::UserIds};
}
constexpr auto Fields(Tag<CloseConnection>) {
    return std::tuple{&CloseConnection::Actor};
}
constexpr auto Fields(Tag<NicknameChange>) {
    return std::tuple{&NicknameChange::Nickname};
}
constexpr auto Fields(Tag<BodySync>) {
    return std::tuple{&BodySync::ViewId, &BodySync::Sequence, &BodySync::Position,
                      &BodySync::Velocity, &BodySync::Rotation};
}
constexpr auto Fields(Tag<Welcome>) {
    return std::tuple{&Welcome::ProtocolVersion};
}
constexpr auto Fields(Tag<OperationResult>) {
    return std::tuple{&OperationResult::Operation, &OperationResult::Code,
                      &OperationResult::Message};
}
constexpr auto Fields(Tag<JoinedRoom>) {
    return std::tuple{&JoinedRoom::Name,       &JoinedRoom::Created,     &JoinedRoom::Options,
                      &JoinedRoom::LocalActor, &JoinedRoom::MasterActor, &JoinedRoom::Players,
                      &JoinedRoom::Scene,      &JoinedRoom::RejoinSecret};
}
constexpr auto Fields(Tag<LeftRoom>) {
    return std::tuple{};
}
constexpr auto Fields(Tag<PlayerEntered>) {
    return std::tuple{&PlayerEntered::Player};
}
constexpr auto Fields(Tag<PlayerLeft>) {
    return std::tuple{&PlayerLeft::Actor};
}
constexpr auto Fields(Tag<MasterChanged>) {
    return std::tuple{&MasterChanged::Actor};
}
constexpr auto Fields(Tag<RoomPropertiesChanged>) {
    return std::tuple{&RoomPropertiesChanged::Sender, &RoomPropertiesChanged::Properties};
}
constexpr auto Fields(Tag<PlayerPropertiesChanged>) {
    return std::tuple{&PlayerPropertiesChanged::Sender, &PlayerPropertiesChanged::Actor,
                      &PlayerPropertiesChanged::Properties};
}
constexpr auto Fields(Tag<RoomFlagsChanged>) {
    return std::tuple{&RoomFlagsChanged::IsOpen, &RoomFlagsChanged::IsVisible};
}
constexpr auto Fields(Tag<RpcEvent>) {
    return std::tuple{&RpcEvent::Sender, &RpcEvent::ViewId, &RpcEvent::Method, &RpcEvent::Args};
}
constexpr auto Fields(Tag<Instantiated>) {
    return std::tuple{&Instantiated::Object};
}
constexpr auto Fields(Tag<Destroyed>) {
    return std::tuple{&Destroyed::ViewId};
}
constexpr auto Fields(Tag<SceneLoad>) {
    return std::tuple{&SceneLoad::Name};
}
constexpr auto Fields(Tag<RoomListUpdate>) {
    return std::tuple{&RoomListUpdate::Rooms};
}
constexpr auto Fields(Tag<FriendList>) {
    return std::tuple{&FriendList::Friends};
}
constexpr auto Fields(Tag<NicknameChanged>) {
    return std::tuple{&NicknameChanged::Actor, &NicknameChanged::Nickname};
}
constexpr auto Fields(Tag<Disconnecting>) {
    return std::tuple{&Disconnecting::Cause};
}
constexpr auto Fields(Tag<BodySyncRelay>) {
    return std::tuple{&BodySyncRelay::Sender, &BodySyncRelay::Body};
}
constexpr auto Fields(Tag<RejoinRoom>) {
    return std::tuple{&RejoinRoom::Name, &RejoinRoom::Secret};
}
constexpr auto Fields(Tag<PlayerActivity>) {
    return std::tuple{&PlayerActivity::Actor, &PlayerActivity::IsInactive,
                      &PlayerActivity::WaitSeconds};
}
constexpr auto Fields(Tag<Redirect>) {
    return std::tuple{&Redirect::Operation, &Redirect::Address, &Redirect::Name};
}

// Having a Fields overload is what makes a type a record: it opens the record versions of Put and
// Get to it, so a nested struct needs only its own list to be encoded and decoded.
template <class T>
concept Record = requires {
    Fields(Tag<T>{});
};

// Converts to any field type: counts the fields of an aggregate by brace-initialising it.
struct AnyField {
    // Used only inside a requires expression, which is never evaluated, so no definition is
    // needed.
    template <class T>
    operator T() const;  // NOLINT: implicit on purpose, never defined
};

// Adds one AnyField at a time until the braces take no more. For CreateRoom, one and two
// initialisers are accepted and a third is refused, so the count is 2.
template <class T, class... Seen>
constexpr size_t FieldCount() {
    if constexpr (requires { T{Seen{}..., AnyField{}}; }) {
        return FieldCount<T, Seen..., AnyField>();
    } else {
        return sizeof...(Seen);
    }
}

// The field list of T, checked to name every field of the struct.
template <Record T>
constexpr auto CheckedFields() {
    constexpr auto fields = Fields(Tag<T>{});
    // Only the number of fields is compared. Swapping two entries of a list still compiles, yet it
    // changes the byte form for both directions.
    static_assert(std::tuple_size_v<decltype(fields)> == FieldCount<T>(),
                  "a message struct gained or lost a field: update its Fields list and "
                  "docs/protocol.md, and bump protocol::Version");
    return fields;
}

// Writer and reader both ask this, so a new code must be added here before it can be sent or
// received. Without a default case, the compiler can warn about an enumerator that is left out.
bool IsKnown(ErrorCode code) {
    switch (code) {
        case ErrorCode::Ok:
        case ErrorCode::GameIdAlreadyExists:
        case ErrorCode::GameFull:
        case ErrorCode::GameClosed:
        case ErrorCode::GameDoesNotExist:
        case ErrorCode::NoRandomMatchFound:
        case ErrorCode::InvalidOperation:
        case ErrorCode::InvalidArguments:
        case ErrorCode::NotMaster:
        case ErrorCode::BadData:
        case ErrorCode::SecretRefused:
        case ErrorCode::ActorActive:
            return true;
    }
    return false;
}

bool IsKnown(RpcTarget target) {
    // Takes Player as the highest target: one added after it is refused in both directions until
    // this bound moves.
    return static_cast<uint8_t>(target) <= static_cast<uint8_t>(RpcTarget::Player);
}

// Checks of fields that carry an enumeration in a plain byte; the reason, or "" when valid.
std::string Invalid(const OperationResult& m) {
    // Operation holds a kind byte, so its bound grows with the Message variant.
    return m.Operation < KindCount
               ? ""
               : "operation " + std::to_string(m.Operation) + " is not a message kind";
}
std::string Invalid(const Disconnecting& m) {
    // RateLimited is taken as the highest cause; one added after it is refused until this bound is
    // raised.
    return m.Cause <= static_cast<uint8_t>(DisconnectCause::RateLimited)
               ? ""
               : "disconnect cause " + std::to_string(m.Cause) + " is unknown";
}
// The fallback for records without a check of their own. The plain overloads above win for their
// exact types, so a new check is added simply as another overload.
template <class T>
std::string Invalid(const T&) {
    return {};
}

// Writes message fields; a fault stops the walk with its reason in the stream.
class FieldWriter {
public:
    FieldWriter(ByteWriter& out, const CustomTypes* types) : _out(out), _values(types) {}

    bool Put(bool v) {
        // Writes exactly 0 or 1, the two values that FieldReader accepts.
        _out.WriteU8(v ? 1 : 0);
        return true;
    }
    bool Put(uint8_t v) {
        _out.WriteU8(v);
        return true;
    }
    bool Put(uint16_t v) {
        _out.WriteU16(v);
        return true;
    }
    bool Put(int32_t v) {
        _out.WriteI32(v);
        return true;
    }
    bool Put(uint32_t v) {
        _out.WriteU32(v);
        return true;
    }
    bool Put(float v) {
        _out.WriteF32(v);
        return true;
    }
    bool Put(ErrorCode v) {
        // Checked before writing, so that an unknown code fails at the sender with a reason
        // instead of at the receiver, whose Get refuses the same codes.
        if (!IsKnown(v)) {
            return _out.Fail("error code " + std::to_string(static_cast<int>(v)) +
                             " is unknown; use one of protocol::ErrorCode");
        }
        _out.WriteI16(static_cast<int16_t>(v));
        return true;
    }
    bool Put(RpcTarget v) {
        if (!IsKnown(v)) {
            return _out.Fail("remote-call target " + std::to_string(static_cast<int>(v)) +
                             " is unknown; use one of protocol::RpcTarget");
        }
        _out.WriteU8(static_cast<uint8_t>(v));
        return true;
    }
    // The && fixes the order of the components as well as stopping at a fault; the reader must
    // take them in the same order.
    bool Put(Vector2 v) { return Put(v.x) && Put(v.y); }
    bool Put(Vector3 v) { return Put(v.x) && Put(v.y) && Put(v.z); }
    bool Put(Quaternion q) { return Put(q.x) && Put(q.y) && Put(q.z) && Put(q.w); }
    bool Put(const std::string& v) { return ValueCodec::WriteString(_out, v); }
    bool Put(const Hashtable& v) { return _values.WriteTable(_out, v); }
    bool Put(const ValueArray& v) { return _values.WriteArray(_out, v); }
    template <class T>
    bool Put(const std::optional<T>& v) {
        // A presence byte comes first and the value follows only when there is one, so an empty
        // optional costs one byte.
        return Put(v.has_value()) && (!v || Put(*v));
    }
    template <class T>
    bool Put(const std::vector<T>& items) {
        // The count precedes the items because the reader has no other mark of where the vector
        // ends.
        if (!ValueCodec::WriteCount(_out, items.size())) {
            return false;
        }
        for (const T& item : items) {
            if (!Put(item)) {
                return false;
            }
        }
        return true;
    }
    template <Record T>
    bool Put(const T& record) {
        // Checked before the first field, so nothing of an invalid record is written. The reader
        // can make the same check only after the fields, once their values are known.
        std::string invalid = Invalid(record);
        if (!invalid.empty()) {
            return _out.Fail(invalid);
        }
        // std::apply unpacks the member pointers and the fold calls Put on each from left to
        // right, ending at the first that returns false. A field that is itself a record comes
        // back into this function.
        return std::apply([&](auto... field) { return (Put(record.*field) && ...); },
                          CheckedFields<T>());
    }

private:
    // Borrowed, not owned: the stream must outlive the walk, and the caller looks for the fault in
    // it afterwards.
    ByteWriter& _out;
    ValueCodec _values;
};

// Reads message fields; a fault stops the walk with its reason in the stream.
class FieldReader {
public:
    FieldReader(ByteReader& in, const CustomTypes* types) : _in(in), _values(types) {}

    bool Get(bool& v) {
        uint8_t b = 0;
        if (!_in.ReadU8(b)) {
            return false;
        }
        // Refusing other values keeps one byte form for each boolean; 2 is a fault, not true.
        if (b > 1) {
            return _in.Fail("boolean byte is " + std::to_string(b) + ", not 0 or 1");
        }
        v = b == 1;
        return true;
    }
    bool Get(uint8_t& v) { return _in.ReadU8(v); }
    bool Get(uint16_t& v) { return _in.ReadU16(v); }
    bool Get(int32_t& v) { return _in.ReadI32(v); }
    bool Get(uint32_t& v) { return _in.ReadU32(v); }
    bool Get(float& v) { return _in.ReadF32(v); }
    bool Get(ErrorCode& v) {
        int16_t raw = 0;
        if (!_in.ReadI16(raw)) {
            return false;
        }
        // `v` is set before the check, so after a fault it may hold an unknown code. ReadKind
        // drops the whole message in that case.
        v = static_cast<ErrorCode>(raw);
        return IsKnown(v) || _in.Fail("error code " + std::to_string(raw) + " is unknown");
    }
    bool Get(RpcTarget& v) {
        uint8_t raw = 0;
        if (!_in.ReadU8(raw)) {
            return false;
        }
        v = static_cast<RpcTarget>(raw);
        return IsKnown(v) || _in.Fail("remote-call target " + std::to_string(raw) + " is unknown");
    }
    bool Get(Vector2& v) { return Get(v.x) && Get(v.y); }
    bool Get(Vector3& v) { return Get(v.x) && Get(v.y) && Get(v.z); }
    bool Get(Quaternion& q) { return Get(q.x) && Get(q.y) && Get(q.z) && Get(q.w); }
    bool Get(std::string& v) { return ValueCodec::ReadString(_in, v); }
    bool Get(Hashtable& v) { return _values.ReadTable(_in, v); }
    bool Get(ValueArray& v) { return _values.ReadArray(_in, v); }
    template <class T>
    bool Get(std::optional<T>& v) {
        bool present = false;
        if (!Get(present)) {
            return false;
        }
        // Clears an old value first, so an absent field ends up empty; a present one is built in
        // place with its defaults and then filled.
        v.reset();
        return !present || Get(v.emplace());
    }
    template <class T>
    bool Get(std::vector<T>& items) {
        size_t count = 0;
        if (!ValueCodec::ReadCount(_in, count)) {
            return false;
        }
        // Dropping old items makes the result depend on the input alone. After a fault the vector
        // keeps the items read so far, including the one that failed.
        items.clear();
        items.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (!Get(items.emplace_back())) {
                return false;
            }
        }
        return true;
    }
    template <Record T>
    bool Get(T& record) {
        // Walks the same list as FieldWriter, so each Get meets the bytes that the matching Put
        // wrote.
        if (!std::apply([&](auto... field) { return (Get(record.*field) && ...); },
                        CheckedFields<T>())) {
            return false;
        }
        std::string invalid = Invalid(record);
        return invalid.empty() || _in.Fail(invalid);
    }

private:
    ByteReader& _in;
    ValueCodec _values;
};

// Turns the run-time kind into a compile-time index: the fold compares `kind` with each index and
// decodes only the alternative that matches. For kind 2 it builds alternative 2, fills it and
// stores it. The result stays empty when a field fails, with the reason in the reader, or when no
// index matches.
template <size_t... Kinds>
std::optional<Message> ReadKind(size_t kind, FieldReader& fields, std::index_sequence<Kinds...>) {
    std::optional<Message> result;
    auto readAs = [&]<size_t K>(std::integral_constant<size_t, K>) {
        std::variant_alternative_t<K, Message> message;
        if (fields.Get(message)) {
            // Stored only after all its fields were read, so a half-filled message never leaves
            // this function.
            result.emplace(std::in_place_index<K>, std::move(message));
        }
    };
    ((kind == Kinds ? readAs(std::integral_constant<size_t, Kinds>{}) : void()), ...);
    return result;
}

// A Hello or Welcome of another protocol version: only its version is read, because the rest
// of its layout may differ. The receiver sees the mismatch and refuses the peer.
std::optional<Message> OtherVersionGreeting(size_t kind, std::span<const uint8_t> bytes) {
    constexpr size_t HelloKind = KindOf<Hello>();
    constexpr size_t WelcomeKind = KindOf<Welcome>();
    if (kind != HelloKind && kind != WelcomeKind) {
        return std::nullopt;
    }
    // A reader of its own leaves Decode's reader at the first field for the normal path. Skipping
    // one byte requires that `bytes` is not empty, which Decode has made sure of by reading the
    // kind; the base offset 1 keeps offsets counted from the message's start.
    ByteReader peek(bytes.subspan(1), 1);
    uint16_t version = 0;
    // A version that is cut short or equal to ours goes back to normal decoding, which reports the
    // truncation or reads all the fields.
    if (!peek.ReadU16(version) || version == Version) {
        return std::nullopt;
    }
    if (kind == HelloKind) {
        // The other fields stay empty, and whatever follows the version is neither read nor
        // checked.
        return Message(Hello{version, {}, {}, {}});
    }
    return Message(Welcome{.ProtocolVersion = version});
}

// Writes the kind byte and the fields of `message`; a fault is left in `out`.
void Write(ByteWriter& out, const Message& message, const CustomTypes* types) {
    out.WriteU8(static_cast<uint8_t>(message.index()));
    FieldWriter fields(out, types);
    // The result of Put can be dropped because a fault is also kept in `out`; callers must ask
    // Failed() before using the bytes.
    std::visit([&](const auto& m) { fields.Put(m); }, message);
}

}  // namespace

// Returns an empty vector on a fault. That cannot be mistaken for a message, since even one
// without fields has its kind byte.
std::vector<uint8_t> Encode(const Message& message, const CustomTypes* types) {
    std::vector<uint8_t> bytes;
    bytes.reserve(64);  // room for a typical message, so that it grows once at most
    EncodeInto(message, bytes, types);
    return bytes;
}

// Replaces the contents of `bytes` but reuses its room, so a caller that passes the same buffer
// each time avoids new allocations. On a fault the buffer comes back empty, the reason is logged
// and the result is false.
bool EncodeInto(const Message& message, std::vector<uint8_t>& bytes, const CustomTypes* types) {
    ByteWriter out(std::move(bytes));
    Write(out, message, types);
    // The limit applies to the finished message, kind byte included; exactly MaxMessageBytes still
    // passes, as it does in Decode.
    if (!out.Failed() && out.Size() > MaxMessageBytes) {
        out.Fail("the message takes " + std::to_string(out.Size()) + " bytes, over the limit of " +
                 std::to_string(MaxMessageBytes) + "; send less in one message");
    }
    // Taken before the fault check, so the caller gets its buffer back on both paths. The error
    // text is held apart from the bytes and can still be read below.
    bytes = out.Take();
    if (out.Failed()) {
        Log::Error("cannot send {}: {}", KindNames[message.index()], out.Error());
        bytes.clear();
        return false;
    }
    return true;
}

// Runs the same Write as encoding, so the size matches what would be sent, but keeps no bytes.
// MaxMessageBytes is not applied: a message over the limit still gives its size, and only a fault
// gives nullopt.
std::optional<size_t> EncodedSize(const Message& message, const CustomTypes* types) {
    ByteWriter out = ByteWriter::Counting();
    Write(out, message, types);
    return out.Failed() ? std::nullopt : std::optional<size_t>(out.Size());
}

std::optional<Message> Decode(std::span<const uint8_t> bytes, const CustomTypes* types,
                              std::string& error) {
    // Tested before anything is parsed, so an oversized input costs no decoding work.
    if (bytes.size() > MaxMessageBytes) {
        error = "message of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                std::to_string(MaxMessageBytes);
        return std::nullopt;
    }
    ByteReader in(bytes);
    uint8_t kind = 0;
    if (!in.ReadU8(kind)) {
        error = "empty message";
        return std::nullopt;
    }
    // Must come before the steps below: KindNames is indexed with `kind`, and ReadKind has an
    // alternative only for kinds under KindCount.
    if (kind >= KindCount) {
        error = "unknown message kind " + std::to_string(kind);
        return std::nullopt;
    }
    // Has to run before the fields are read, because another version's layout could fail there and
    // hide the mismatch behind a decoding error.
    if (auto greeting = OtherVersionGreeting(kind, bytes)) {
        return greeting;
    }
    FieldReader fields(in, types);
    std::optional<Message> message = ReadKind(kind, fields, std::make_index_sequence<KindCount>{});
    // Leftover bytes are a fault, so a message cannot carry data that goes unnoticed.
    if (message && !in.AtEnd()) {
        in.Fail(std::to_string(in.Remaining()) + " bytes after the end of the message");
        message.reset();
    }
    if (!message) {
        // Joins the kind's name with the reader's reason. A Hello with one byte after its kind
        // gives "Hello at byte 1: truncated: needs 2 bytes, 1 left". On success `error` is left as
        // it was.
        error = std::string(KindNames[kind]) + " " + in.Error();
    }
    return message;
}

}  // namespace protocol
