/*
 * Checks the encoding and decoding of whole messages. Samples from GoldenMessages are compared
 * with their pinned bytes, sent through a round trip and cut at every length, while hand-damaged
 * messages check the reasons given for refusals. The last tests cover the limits on what can be
 * encoded, the reuse of a buffer and the measuring of a message without sending it. Where a
 * refusal should or should not be logged, a LogCapture is created first so that it sees the
 * errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "GoldenMessages.h"
#include "platform/net/wire/ByteWriter.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/ValueCodec.h"
#include "tests/support/LogCapture.h"

using namespace protocol;

namespace {

// Decodes without a type registry, so custom values come back as bare payloads.
std::optional<Message> DecodeBytes(const std::vector<uint8_t>& bytes, std::string& error) {
    return Decode(bytes, nullptr, error);
}

}  // namespace

// The byte form of every kind is pinned: a layout change must update golden_messages.txt on
// purpose (and bump protocol::Version).
TEST(MessageTest, EveryKindMatchesItsPinnedByteForm) {
    std::vector<Message> messages = GoldenMessages();
    // Fatal on purpose: a kind without a sample would otherwise go unchecked, and the loop below
    // relies on position and kind being the same.
    ASSERT_EQ(messages.size(), std::variant_size_v<Message>);
    std::map<size_t, std::string> golden = LoadGoldenHex();
    for (size_t kind = 0; kind < messages.size(); ++kind) {
        ASSERT_EQ(messages[kind].index(), kind);
        std::string actual = ToHex(Encode(messages[kind]));
        // A kind missing from the file reads as an empty string and so fails here too, and the
        // message prints the bytes to compare or pin.
        EXPECT_EQ(actual, golden[kind]) << "kind " << kind << " is now: " << actual;
    }
}

TEST(MessageTest, EveryKindRoundTrips) {
    for (const Message& message : GoldenMessages()) {
        std::vector<uint8_t> bytes = Encode(message);
        std::string error;
        std::optional<Message> decoded = DecodeBytes(bytes, error);
        ASSERT_TRUE(decoded) << "kind " << message.index() << ": " << error;
        // Compares encoded bytes, so the message types need no equality operator; the next test
        // looks at the fields themselves.
        EXPECT_EQ(Encode(*decoded), bytes) << "kind " << message.index();
    }
}

TEST(MessageTest, DecodedFieldsEqualTheOriginal) {
    SendRpc rpc{1001, "PlayerAnswer", ValueArray{int32_t{3}, "x"}, RpcTarget::Player, 4};
    std::string error;
    auto decoded = DecodeBytes(Encode(rpc), error);
    ASSERT_TRUE(decoded) << error;
    const auto& back = std::get<SendRpc>(*decoded);
    EXPECT_EQ(back.ViewId, 1001);
    EXPECT_EQ(back.Method, "PlayerAnswer");
    EXPECT_EQ(back.Args, rpc.Args);
    EXPECT_EQ(back.Target, RpcTarget::Player);
    EXPECT_EQ(back.TargetActor, 4);

    // An absent flag must stay absent and not turn into false, since the two mean different things
    // to a receiver.
    SetRoomFlags flags{std::nullopt, true};
    decoded = DecodeBytes(Encode(flags), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(std::get<SetRoomFlags>(*decoded).IsOpen, std::nullopt);
    EXPECT_EQ(std::get<SetRoomFlags>(*decoded).IsVisible, true);
}

TEST(MessageTest, EveryTruncationFailsCleanly) {
    for (const Message& message : GoldenMessages()) {
        std::vector<uint8_t> bytes = Encode(message);
        // Starts at the empty prefix and stops one byte short of the full message. A layout
        // therefore cannot have a tail that may simply be left off.
        for (size_t size = 0; size < bytes.size(); ++size) {
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
            std::string error;
            EXPECT_FALSE(DecodeBytes(prefix, error))
                << "kind " << message.index() << " cut at " << size;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(MessageTest, MalformedMessagesAreRefusedWithAReason) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::string Reason;
    };
    std::vector<uint8_t> trailing = Encode(DestroyObject{5});
    trailing.push_back(0);
    std::vector<uint8_t> badBool = Encode(RoomFlagsChanged{});
    // Byte 0 is the kind, so byte 1 is the first of the two flags.
    badBool[1] = 2;
    std::vector<uint8_t> badTarget = Encode(SendRpc{});
    // The target byte is followed by the four-byte target actor, which puts it fifth from the end.
    badTarget[badTarget.size() - 5] = 4;
    std::vector<uint8_t> badCode = Encode(OperationResult{});
    // The code is stored low byte first at offsets 2 and 3, so setting the high byte to 1 gives
    // 0x0100 = 256. A decoder that kept only the low byte would take it for 0.
    badCode[3] = 0x01;  // error code 256
    std::vector<uint8_t> badOperation = Encode(OperationResult{});
    badOperation[1] = 200;
    std::vector<uint8_t> badCause = Encode(Disconnecting{});
    badCause[1] = 99;
    std::vector<uint8_t> oversized(MaxMessageBytes + 1, 0);
    // Kinds are numbered from 0, so the number of kinds is the first value that names none.
    const auto firstUnknown = static_cast<uint8_t>(std::variant_size_v<Message>);
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"unknown kind", {firstUnknown}, "unknown message kind " + std::to_string(firstUnknown)},
        {"trailing bytes", trailing, "1 bytes after the end"},
        {"boolean not 0 or 1", badBool, "boolean byte is 2"},
        {"remote-call target", badTarget, "target 4 is unknown"},
        {"error code", badCode, "error code 256 is unknown"},
        {"operation kind", badOperation, "operation 200 is not a message kind"},
        {"disconnect cause", badCause, "disconnect cause 99 is unknown"},
        {"over the message limit", oversized, "exceeds the limit"},
        {"overlong count", {13, 0x80, 0x00}, "longer form than needed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeBytes(c.Bytes, error)) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    }
}

// A greeting of another version decodes to its version alone, so the receiver can refuse the
// peer with a protocol mismatch even when the rest of the layout changed.
TEST(MessageTest, GreetingOfAnotherVersionYieldsItsVersion) {
    // Kind 0, then version 7 with its low byte first, then two bytes that do not form a valid
    // remainder. The test holds only while the current version is neither 7 nor 9, as the rest of
    // the layout would be read otherwise.
    std::vector<uint8_t> hello = {0, 0x07, 0x00, 0xFF, 0xFF};
    std::string error;
    auto decoded = DecodeBytes(hello, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(std::get<Hello>(*decoded).ProtocolVersion, 7);

    // The extra last byte must be ignored here, although trailing bytes are refused in a message
    // of the current version.
    std::vector<uint8_t> welcome = {17, 0x09, 0x00, 0x01};
    decoded = DecodeBytes(welcome, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(std::get<Welcome>(*decoded).ProtocolVersion, 9);
}

TEST(MessageTest, UnencodableMessageIsEmptyAndLogged) {
    LogCapture log;
    EXPECT_TRUE(Encode(JoinRoom{std::string(MaxStringBytes + 1, 'a')}).empty());
    EXPECT_TRUE(Encode(SendRpc{1, "M", {}, static_cast<RpcTarget>(9), 0}).empty());
    // Each string is within its own limit and the array within its item limit; only the sum is too
    // large. An item takes 1 + 2 + 1024 = 1027 bytes, and 256 of them take 262912. Kind, sender,
    // view, method and count add 1 + 4 + 4 + 2 + 2 = 13, which gives the 262925 in the log.
    ValueArray big(MaxCollectionItems, Value(std::string(MaxStringBytes, 'a')));
    EXPECT_TRUE(Encode(RpcEvent{1, 1, "M", big}).empty());  // over the message limit
    EXPECT_THAT(
        log.Errors(),
        ErrorsAre({"cannot send JoinRoom: string of 1025 bytes exceeds the limit",
                   "cannot send SendRpc: remote-call target 9 is unknown",
                   "cannot send RpcEvent: the message takes 262925 bytes, over the limit"}));
}

// One buffer reused for every kind, each send after a longer one and after a refused one,
// holds exactly what Encode gives: nothing of an earlier message stays behind.
TEST(MessageTest, EncodingIntoAReusedBufferGivesEncodesBytes) {
    LogCapture log;
    const Message refused = JoinRoom{std::string(MaxStringBytes + 1, 'a')};
    const Message longer = RpcEvent{1, 1, "M", ValueArray(8, Value(std::string(100, 'b')))};
    std::vector<uint8_t> buffer;
    for (const Message& message : GoldenMessages()) {
        ASSERT_TRUE(EncodeInto(longer, buffer));
        // A refused message must leave the buffer empty, so that old bytes cannot be sent in its
        // place.
        EXPECT_FALSE(EncodeInto(refused, buffer));
        EXPECT_TRUE(buffer.empty());
        // Fills the buffer again, because the refusal has just emptied it and the next encoding
        // should meet leftover bytes.
        ASSERT_TRUE(EncodeInto(longer, buffer));
        ASSERT_TRUE(EncodeInto(message, buffer)) << "kind " << message.index();
        EXPECT_EQ(buffer, Encode(message)) << "kind " << message.index();
    }
}

TEST(MessageTest, EncodedSizeMeasuresAlsoPastTheLimitAndLogsNothing) {
    LogCapture log;
    for (const Message& message : GoldenMessages()) {
        EXPECT_EQ(EncodedSize(message), Encode(message).size()) << "kind " << message.index();
    }
    ValueArray big(MaxCollectionItems, Value(std::string(MaxStringBytes, 'a')));
    // A message over the total limit still gets a size, so a caller can tell by how much it is too
    // large. An over-long string gives no size at all, as the last case shows.
    const std::optional<size_t> over = EncodedSize(RpcEvent{1, 1, "M", big});
    ASSERT_TRUE(over.has_value());
    EXPECT_GT(*over, MaxMessageBytes);
    EXPECT_EQ(EncodedSize(JoinRoom{std::string(MaxStringBytes + 1, 'a')}), std::nullopt);
    EXPECT_TRUE(log.Errors().empty());
}
