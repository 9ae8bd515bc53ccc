/*
 * Checks how application-defined types travel inside values, using TestRecord as the example type.
 * A value is written with or without a type registry and read back with or without one, which
 * covers an endpoint that knows the type as well as one that only passes the payload on. Further
 * cases feed in serialisers and deserialisers that misbehave. A refused write has to leave a
 * reason, while a failed decode has to leave the payload intact and the following bytes readable.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "GoldenMessages.h"
#include "TestRecord.h"
#include "platform/net/wire/CustomTypes.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/ValueCodec.h"
#include "tests/support/LogCapture.h"

namespace {

class CustomTypesTest : public ::testing::Test {
protected:
    CustomTypesTest() {
        _types.Register<TestRecord>(TestRecord::Code, &TestRecord::Serialize,
                                    &TestRecord::Deserialize);
    }

    // Expects the write to succeed, so cases that should be refused call the codec directly. Null
    // types means that no custom type is registered.
    std::vector<uint8_t> Write(const Value& value, const CustomTypes* types) {
        ByteWriter out;
        EXPECT_TRUE(ValueCodec(types).Write(out, value)) << out.Error();
        return out.Take();
    }

    // Reads a value followed by an int32 sentinel; the error, or "" with the value read.
    std::string ReadThenSentinel(std::vector<uint8_t> bytes, const CustomTypes* types,
                                 Value& value) {
        ByteWriter sentinel;
        sentinel.WriteU8(static_cast<uint8_t>(ValueType::Int32));
        sentinel.WriteI32(12345);
        bytes.insert(bytes.end(), sentinel.Bytes().begin(), sentinel.Bytes().end());
        ByteReader in(bytes);
        Value after;
        if (ValueCodec(types).Read(in, value) && ValueCodec(types).Read(in, after)) {
            EXPECT_EQ(after, Value(int32_t{12345}));
        }
        return in.Error();
    }

    CustomTypes _types;
};

Value Record(TestRecord record) {
    return Value::Custom(TestRecord::Code, std::make_shared<TestRecord>(std::move(record)));
}

}  // namespace

TEST_F(CustomTypesTest, RecordTravelsAsCodeLengthAndPayload) {
    std::vector<uint8_t> bytes = Write(Record({3, "Bot #3", 0, 1}), &_types);
    // Tag 0x0e, code 0x4f (79) and the length 0x000d, low byte first. The payload is 2 bytes for
    // the first number, 1 + 6 for the name and 2 for each of the last two numbers: 2 + 7 + 2 + 2 =
    // 13.
    EXPECT_EQ(ToHex(bytes),
              "0e4f0d00"
              "0300"
              "06426f74202333"
              "0000"
              "0100");

    Value back;
    ASSERT_EQ(ReadThenSentinel(bytes, &_types, back), "");
    ASSERT_NE(back.CustomObject<TestRecord>(), nullptr);
    EXPECT_EQ(*back.CustomObject<TestRecord>(), (TestRecord{3, "Bot #3", 0, 1}));
}

TEST_F(CustomTypesTest, LongAndNonAsciiNicknamesRoundTrip) {
    for (std::string name :
         {std::string(200, 'x'), std::string("\xC3\xA9l\xC3\xA9onore"), std::string()}) {
        TestRecord record{2, name, 7, 0};
        Value back;
        ASSERT_EQ(ReadThenSentinel(Write(Record(record), &_types), &_types, back), "");
        EXPECT_EQ(*back.CustomObject<TestRecord>(), record);
    }
}

// The room service knows no custom types: it keeps the payload and relays it byte for byte.
TEST_F(CustomTypesTest, UnknownCodeIsRelayedVerbatim) {
    std::vector<uint8_t> bytes = Write(ValueArray{Record({1, "Ann", 2, 0})}, &_types);
    Value relayed;
    ASSERT_EQ(ReadThenSentinel(bytes, nullptr, relayed), "");
    const auto* custom = (*relayed.Array())[0].TryGet<CustomValue>();
    ASSERT_NE(custom, nullptr);
    // Without a registry there is no object to build, only the payload, and that is what the
    // second write sends.
    EXPECT_EQ(custom->Object, nullptr);
    ASSERT_NE(custom->Payload, nullptr);
    EXPECT_EQ(Write(relayed, nullptr), bytes);

    // The relayed bytes still decode into the full record for a receiver that has the type
    // registered.
    Value received;
    ASSERT_EQ(ReadThenSentinel(Write(relayed, nullptr), &_types, received), "");
    EXPECT_EQ(*(*received.Array())[0].CustomObject<TestRecord>(), (TestRecord{1, "Ann", 2, 0}));
}

// A deserialiser gets a stream bounded to its payload: reading past it, refusing the bytes or
// throwing leaves the value undecoded with its payload, and the bytes after the payload are
// never consumed by it, so the rest of the message reads on.
TEST_F(CustomTypesTest, FaultyDeserialisersLeaveTheValueUndecoded) {
    std::vector<uint8_t> bytes = Write(Record({1, "Ann", 0, 0}), &_types);
    struct Case {
        const char* Name;
        CustomTypes::Deserializer<TestRecord> Deserialize;
    };
    const Case cases[] = {
        {"reads past the payload",
         [](ByteReader& stream, int16_t length) {
             // Asks for five bytes more than the payload holds. The sentinel behind it is five
             // bytes long, so an unbounded stream would satisfy this read.
             std::vector<uint8_t> buffer(static_cast<size_t>(length) + 5);
             return stream.Read(buffer) ? std::make_shared<TestRecord>() : nullptr;
         }},
        {"reads past and ignores the failure",
         [](ByteReader& stream, int16_t) {
             int64_t ignored = 0;
             // Four reads ask for 32 bytes of a 10-byte payload. The object returned afterwards
             // must not count as decoded, because the stream has failed.
             for (int i = 0; i < 4; ++i) {
                 stream.ReadI64(ignored);
             }
             return std::make_shared<TestRecord>();
         }},
        {"refuses", [](ByteReader&, int16_t) { return std::shared_ptr<TestRecord>(); }},
        {"throws",
         [](ByteReader&, int16_t) -> std::shared_ptr<TestRecord> {
             throw std::runtime_error("broken record");
         }},
    };
    for (const Case& c : cases) {
        CustomTypes types;
        types.Register<TestRecord>(TestRecord::Code, &TestRecord::Serialize, c.Deserialize);
        SCOPED_TRACE(c.Name);
        Value back;
        // An undecodable value is not a read error: the reader carries on behind the payload,
        // whatever the deserialiser consumed.
        EXPECT_EQ(ReadThenSentinel(bytes, &types, back), "");
        EXPECT_TRUE(types.HoldsUndecodable(back));
        // The search also goes into arrays, so a bad value nested in an argument list is found.
        EXPECT_TRUE(types.HoldsUndecodable(Value(ValueArray{int32_t{1}, back})));
        EXPECT_FALSE(types.HoldsUndecodable(Record({1, "Ann", 0, 0})));
        EXPECT_EQ(back.TryGet<CustomValue>()->Payload->size(), bytes.size() - 4)
            << "tag, code and length precede the payload";
    }
}

TEST_F(CustomTypesTest, RecordsThatCannotBeSerialisedAreRefused) {
    CustomTypes lying;
    lying.Register<TestRecord>(
        TestRecord::Code,
        [](ByteWriter& stream, const TestRecord& r) {
            // Claims one byte more than was written. An empty record takes 2 + 1 + 2 + 2 = 7
            // bytes, hence "returned length 8 but wrote 7" below.
            return static_cast<int16_t>(TestRecord::Serialize(stream, r) + 1);
        },
        &TestRecord::Deserialize);
    CustomTypes throwing;
    throwing.Register<TestRecord>(
        TestRecord::Code,
        [](ByteWriter&, const TestRecord&) -> int16_t { throw std::runtime_error("no"); },
        &TestRecord::Deserialize);
    struct Case {
        const char* Name;
        Value Input;
        const CustomTypes* Types;
        const char* Reason;
    };
    const Case cases[] = {
        {"no registry", Record({}), nullptr, "is not registered"},
        {"other type", Value::Custom(TestRecord::Code, std::make_shared<int>(1)), &_types,
         "is registered for"},
        {"wrong length", Record({}), &lying, "returned length 8 but wrote 7"},
        {"throws", Record({}), &throwing, "threw: no"},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        EXPECT_FALSE(ValueCodec(c.Types).Write(out, c.Input)) << c.Name;
        EXPECT_NE(out.Error().find(c.Reason), std::string::npos) << c.Name << ": " << out.Error();
    }
    LogCapture log;
    // At message level the refusal shows as an empty buffer and one logged error that names the
    // message kind.
    EXPECT_TRUE(protocol::Encode(protocol::RpcEvent{1, 1, "M", {Record({})}}, nullptr).empty());
    EXPECT_THAT(log.Errors(),
                ErrorsAre({"cannot send RpcEvent: custom type 79 is not registered"}));
}
