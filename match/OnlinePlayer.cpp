/*
 * Turns roster records into bytes and back for the network client, and looks up a seat's scores.
 * Register hands both conversions to the client under the record's type code. Writing builds the
 * record in a separate buffer and touches the stream only once the size is known to fit. Reading
 * takes the stated number of bytes first and accepts them only if they decode to one whole record.
 * Scores are not part of the record; they are fetched by seat at each call.
 */
#include "match/OnlinePlayer.h"

#include <limits>
#include <span>
#include <vector>

#include "match/GameServerSystem.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"
#include "platform/net/wire/ValueCodec.h"

namespace {

std::shared_ptr<OnlinePlayer> Refuse(const std::string& reason) {
    Log::Error(
        "OnlinePlayer: refused a roster record: {}; the sender must write ID, LEB128 "
        "nickname length, nickname, Skin and IsBot",
        reason);
    return nullptr;
}

}  // namespace

void OnlinePlayer::Register() {
    if (NetworkClient* client = Network::Client()) {
        client->Types().Register<OnlinePlayer>(TypeCode, &OnlinePlayer::SerializeMe,
                                               &OnlinePlayer::DesserializeMe);
    }
}

int16_t OnlinePlayer::SerializeMe(ByteWriter& stream, const OnlinePlayer& customobject) {
    // A nickname of "Ann" gives 2 bytes of ID, 1 of length, 3 of text and 2 each for Skin and
    // IsBot: 10 in all.
    ByteWriter buffer;
    buffer.WriteI16(customobject.ID);
    buffer.WriteVarU32(static_cast<uint32_t>(customobject.Nickname.size()));
    buffer.Write(std::span(reinterpret_cast<const uint8_t*>(customobject.Nickname.data()),
                           customobject.Nickname.size()));
    buffer.WriteI16(customobject.Skin);
    buffer.WriteI16(customobject.IsBot);
    // The returned length is a signed 16-bit number. With a 3-byte length prefix, the longest
    // nickname that fits has 32758 bytes, for a record of 32767.
    if (buffer.Size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        Log::Error(
            "OnlinePlayer::SerializeMe: nickname of {} bytes is too long for a record; "
            "keep nicknames short",
            customobject.Nickname.size());
        stream.Fail("roster record longer than 32767 bytes");
        return 0;
    }
    stream.Write(buffer.Bytes());
    return static_cast<int16_t>(buffer.Size());
}

std::shared_ptr<OnlinePlayer> OnlinePlayer::DesserializeMe(ByteReader& stream, int16_t length) {
    // Must come before the cast to size_t, which would turn a negative length into a huge
    // allocation.
    if (length < 0) {
        return Refuse("negative length " + std::to_string(length));
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!stream.Read(bytes)) {
        return Refuse("the stream holds fewer than " + std::to_string(length) + " bytes");
    }
    // Decoding from a reader over just this record's bytes keeps a wrong inner length from running
    // into whatever follows in the stream.
    ByteReader in(bytes);
    auto record = std::make_shared<OnlinePlayer>();
    uint32_t nicknameBytes = 0;
    if (!in.ReadI16(record->ID) || !in.ReadVarU32(nicknameBytes)) {
        return Refuse(in.Error());
    }
    // Checked before the view is taken, so the nickname's span stays inside the payload.
    if (nicknameBytes > in.Remaining()) {
        return Refuse("nickname length " + std::to_string(nicknameBytes) + " runs past the " +
                      std::to_string(length) + "-byte payload");
    }
    std::span<const uint8_t> nickname;
    in.ReadView(nicknameBytes, nickname);
    // The span does not own its bytes, so the name is copied into the record before the local
    // buffer goes away.
    record->Nickname.assign(nickname.begin(), nickname.end());
    if (!ValueCodec::IsValidUtf8(record->Nickname)) {
        return Refuse("the nickname is not valid UTF-8");
    }
    if (!in.ReadI16(record->Skin) || !in.ReadI16(record->IsBot)) {
        return Refuse(in.Error());
    }
    // Leftover bytes mean the sender's layout differs from this one, so the record is refused
    // rather than half understood.
    if (!in.AtEnd()) {
        return Refuse(std::to_string(in.Remaining()) + " bytes after the record");
    }
    return record;
}

int OnlinePlayer::GetScore() const {
    return GameServerSystem::GetPlayerLocalScore(ID);
}

int OnlinePlayer::GetGlobalScore() const {
    return GameServerSystem::GetPlayerGlobalScore(ID);
}
