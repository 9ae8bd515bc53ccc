/*
 * Pins the value codec's wire format in both directions: exact bytes for each type, round trips,
 * the limits on depth, string length and item count, and the refusal of malformed input. Tests
 * encode with Bytes, decode with ReadError and compare the value that comes out; an empty error
 * string means success. Input that the writer itself refuses to produce is spelled out by hand as
 * bytes, so the reader's checks are tested apart from the writer's.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "GoldenMessages.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/ValueCodec.h"

namespace {

// A failed write is recorded but does not stop the test, so the caller goes on with whatever the
// writer holds.
std::vector<uint8_t> Bytes(const Value& value) {
    ByteWriter out;
    EXPECT_TRUE(ValueCodec(nullptr).Write(out, value)) << out.Error();
    return out.Take();
}

// Decodes one value that must fill `bytes` exactly; the reader's error when it fails.
std::string ReadError(const std::vector<uint8_t>& bytes, Value* value = nullptr) {
    ByteReader in(bytes);
    Value read;
    // Leftover bytes are reported only after a successful read, so an earlier error is not
    // replaced. For example, 00 00 reads as one null and leaves a byte over.
    if (ValueCodec(nullptr).Read(in, read) && !in.AtEnd()) {
        in.Fail("trailing bytes");
    }
    // Stored even when the read failed, so callers check the returned error before they use the
    // value.
    if (value != nullptr) {
        *value = read;
    }
    return in.Error();
}

// `depth` counts the containers around the integer: Nested(0) is plain 1 and Nested(2) is {"k":
// [1]}. Alternating the two kinds makes arrays and hashtables count towards the same limit.
Value Nested(size_t depth) {
    Value value = int32_t{1};
    for (size_t i = 0; i < depth; ++i) {
        value = (i % 2 == 0) ? Value(ValueArray{value}) : Value(Hashtable{{"k", value}});
    }
    return value;
}

}  // namespace

TEST(ValueCodecTest, EveryTypeHasItsByteForm) {
    struct Case {
        Value Input;
        const char* Hex;
    };
    // A type tag comes first and numbers are little-endian: 0x01020304 becomes 04, then 04 03 02
    // 01. String lengths count bytes, so the two-character "h\xC3\xA9" has length 3. The hashtable
    // is given as b, a but written as a, b. The custom value is tag, code 9, a two-byte length of
    // 3 and the payload.
    const Case cases[] = {
        {Value(), "00"},
        {false, "0100"},
        {true, "0101"},
        {uint8_t{255}, "02ff"},
        {int16_t{-2}, "03feff"},
        {int32_t{0x01020304}, "0404030201"},
        {int64_t{-1}, "05ffffffffffffffff"},
        {1.0f, "060000803f"},
        {2.0, "070000000000000040"},
        {"", "0800"},
        {"h\xC3\xA9", "080368c3a9"},
        {std::string(200, 'a'), nullptr},  // length 200 takes two bytes: c8 01
        {Vector2{1.0f, 0.0f}, "090000803f00000000"},
        {Vector3{0.0f, 0.0f, 1.0f}, "0a00000000000000000000803f"},
        {Quaternion::Identity(), "0b0000000000000000000000000000803f"},
        {ValueArray{}, "0c00"},
        {ValueArray{int16_t{1}, "a"}, "0c02030100080161"},
        {Hashtable{{"b", true}, {"a", Value()}}, "0d02016100016201 01"},
        {Value(CustomValue{
             9, nullptr, typeid(void),
             std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3})}),
         "0e090300010203"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(c.Input);
        if (c.Hex != nullptr) {
            std::string expected = c.Hex;
            std::erase(expected, ' ');
            EXPECT_EQ(ToHex(bytes), expected) << c.Input.ToString();
        } else {
            // Lengths carry seven bits per byte, low bits first, with the high bit meaning more
            // follow: 0xC8 gives 72 and 0x01 gives 128, together 200.
            EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + 3}), "08c801");
        }
        Value back;
        EXPECT_EQ(ReadError(bytes, &back), "") << c.Input.ToString();
        EXPECT_EQ(back, c.Input) << c.Input.ToString();
    }
}

TEST(ValueCodecTest, NestedValuesRoundTripUpToTheDepthLimit) {
    Value deepest = Nested(protocol::MaxNestingDepth);
    Value back;
    EXPECT_EQ(ReadError(Bytes(deepest), &back), "");
    EXPECT_EQ(back, deepest);

    ByteWriter out;
    EXPECT_FALSE(ValueCodec(nullptr).Write(out, Nested(protocol::MaxNestingDepth + 1)));
    EXPECT_NE(out.Error().find("nest deeper"), std::string::npos);
    std::vector<uint8_t> tooDeep;
    // Runs once more than the limit, so the arrays nest one level too deep; the null pushed after
    // the loop completes the input, leaving depth as its only fault.
    for (size_t i = 0; i <= protocol::MaxNestingDepth; ++i) {
        tooDeep.insert(tooDeep.end(), {0x0C, 0x01});  // an array of one item
    }
    tooDeep.push_back(0);
    EXPECT_NE(ReadError(tooDeep).find("nest deeper"), std::string::npos);
}

// Floats are data: NaN (with its payload) and infinities pass bit for bit.
TEST(ValueCodecTest, NonFiniteFloatsPassUnchanged) {
    float nan = std::bit_cast<float>(0x7FC00123u);
    Value back;
    ASSERT_EQ(ReadError(Bytes(nan), &back), "");
    // NaN is unequal even to itself, so the bits are compared instead of the floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back.TryGet<float>()), 0x7FC00123u);
    ASSERT_EQ(ReadError(Bytes(-std::numeric_limits<double>::infinity()), &back), "");
    EXPECT_EQ(*back.TryGet<double>(), -std::numeric_limits<double>::infinity());
}

TEST(ValueCodecTest, LimitsHoldInBothDirections) {
    std::string longest(protocol::MaxStringBytes, 'a');
    ValueArray fullest(protocol::MaxCollectionItems, Value(uint8_t{1}));
    Value back;
    EXPECT_EQ(ReadError(Bytes(longest), &back), "");
    EXPECT_EQ(ReadError(Bytes(fullest), &back), "");

    struct Case {
        Value Input;
        const char* Reason;
    };
    ValueArray tooMany = fullest;
    tooMany.emplace_back();
    Hashtable tooManyKeys;
    // Each key is different, so none replaces another and the table ends up one entry over the
    // limit.
    for (size_t i = 0; i <= protocol::MaxCollectionItems; ++i) {
        tooManyKeys.Set(std::to_string(i), Value());
    }
    const Case cases[] = {
        {longest + "a", "exceeds the limit of 1024"},
        {tooMany, "257 items exceeds"},
        {tooManyKeys, "257 items exceeds"},
        {Hashtable{{longest + "a", Value()}}, "exceeds the limit of 1024"},
        {"\xC3", "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        EXPECT_FALSE(ValueCodec(nullptr).Write(out, c.Input)) << c.Reason;
        EXPECT_NE(out.Error().find(c.Reason), std::string::npos) << out.Error();
    }

    // The reader refuses the same before it reads (or allocates for) the content.
    EXPECT_NE(ReadError({0x08, 0x81, 0x08}).find("1025 bytes exceeds"), std::string::npos);
    // 0x81 0x02 is 1 + 2 * 128 = 257. No items follow, so a reader that went past the count would
    // run out of bytes and give another reason.
    EXPECT_NE(ReadError({0x0C, 0x81, 0x02}).find("257 items exceeds"), std::string::npos);
    // Five bytes that decode to 4294967295, the largest 32-bit count.
    EXPECT_NE(ReadError({0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).find("items exceeds"),
              std::string::npos);
}

TEST(ValueCodecTest, MalformedBytesAreRefusedWithAReason) {
    struct Case {
        std::vector<uint8_t> Bytes;
        const char* Reason;
    };
    // Each row breaks one rule. 80 00 spells a zero length in two bytes where one would do, and
    // the custom length 00 80 is 32768, one more than an int16_t can hold. Hashtable keys are
    // refused both when out of order and when repeated.
    const Case cases[] = {
        {{}, "truncated"},
        {{0x0F}, "unknown value type tag 15"},
        {{0x01, 0x02}, "boolean byte is 2"},
        {{0x04, 0x01, 0x02}, "needs 4 bytes, 2 left"},
        {{0x08, 0x05, 'a'}, "needs 5 bytes, 1 left"},
        {{0x08, 0x01, 0x80}, "not valid UTF-8"},
        {{0x08, 0x02, 0xC0, 0x80}, "not valid UTF-8"},              // overlong NUL
        {{0x08, 0x03, 0xED, 0xA0, 0x80}, "not valid UTF-8"},        // surrogate
        {{0x08, 0x04, 0xF4, 0x90, 0x80, 0x80}, "not valid UTF-8"},  // above U+10FFFF
        {{0x08, 0x80, 0x00}, "longer form than needed"},
        {{0x0D, 0x02, 0x01, 'b', 0x00, 0x01, 'a', 0x00}, "must be unique and ascending"},
        {{0x0D, 0x02, 0x01, 'a', 0x00, 0x01, 'a', 0x00}, "must be unique and ascending"},
        {{0x0E, 0x05, 0x03, 0x00, 0x01}, "needs 3 bytes, 1 left"},
        {{0x0E, 0x05, 0x00, 0x80}, "exceeds 32767"},
        {{0x00, 0x00}, "trailing bytes"},
    };
    for (const Case& c : cases) {
        std::string error = ReadError(c.Bytes);
        EXPECT_NE(error.find(c.Reason), std::string::npos)
            << ToHex(c.Bytes) << ": \"" << error << "\"";
    }
}
