/*
 * Checks the low-level byte reader against the byte writer and against hand-written bytes. The
 * cases cover the byte order of fixed-size numbers, the variable-length integer form, and how a
 * reader behaves once its input runs out. Expected bytes and error texts are spelled out, so a
 * change that altered writer and reader alike would still be noticed.
 */
#include <gtest/gtest.h>

#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"

TEST(ByteReaderTest, NumbersRoundTripLittleEndian) {
    ByteWriter out;
    out.WriteU16(0x0102);
    out.WriteI32(-2);
    out.WriteU64(0x0102030405060708ull);
    out.WriteF32(-1.5f);
    out.WriteF64(0.1);
    // Reading back alone would pass with either byte order; these two bytes show that the low byte
    // of 0x0102 goes first.
    ASSERT_EQ(out.Bytes()[0], 0x02);
    ASSERT_EQ(out.Bytes()[1], 0x01);

    ByteReader in(out.Bytes());
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(in.ReadU16(u16) && in.ReadI32(i32) && in.ReadU64(u64) && in.ReadF32(f) &&
                in.ReadF64(d));
    EXPECT_EQ(u16, 0x0102);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(f, -1.5f);
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(in.AtEnd());
}

// Each byte carries seven bits, lowest group first, and its high bit says that more follow. 200 is
// 72 + 1 * 128, so it becomes 0x48 | 0x80 = 0xC8, then 0x01. The cases sit on both sides of the
// points where another byte is needed.
TEST(ByteReaderTest, VarintsTakeTheirShortestForm) {
    struct Case {
        uint32_t Value;
        std::vector<uint8_t> Bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {200, {0xC8, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        out.WriteVarU32(c.Value);
        EXPECT_EQ(out.Bytes(), c.Bytes) << c.Value;
        // A counting writer must report the same size as a real one while storing no bytes.
        ByteWriter counter = ByteWriter::Counting();
        counter.WriteVarU32(c.Value);
        EXPECT_EQ(counter.Size(), c.Bytes.size()) << c.Value;
        EXPECT_TRUE(counter.Bytes().empty());
        ByteReader in(c.Bytes);
        uint32_t back = 0;
        EXPECT_TRUE(in.ReadVarU32(back)) << in.Error();
        EXPECT_EQ(back, c.Value);
    }
    // In turn: a fifth byte that would set bit 32, the value 1 padded to two bytes, and a last
    // byte that promises another.
    for (std::vector<uint8_t> bad :
         {std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x10}, std::vector<uint8_t>{0x81, 0x00},
          std::vector<uint8_t>{0x80}}) {
        ByteReader in(bad);
        uint32_t back = 0;
        EXPECT_FALSE(in.ReadVarU32(back));
    }
}

// A failed read names the offset, keeps the first reason, and every later read fails too.
TEST(ByteReaderTest, FailureIsStickyAndNamesTheOffset) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ByteReader in(bytes);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint8_t u8 = 0;
    EXPECT_TRUE(in.ReadU16(u16));
    EXPECT_FALSE(in.ReadU32(u32));
    EXPECT_EQ(in.Error(), "at byte 2: truncated: needs 4 bytes, 1 left");
    // One byte is still left, so this read fails only because the earlier one did.
    EXPECT_FALSE(in.ReadU8(u8));
    EXPECT_EQ(in.Error(), "at byte 2: truncated: needs 4 bytes, 1 left");
}

TEST(ByteReaderTest, SubReaderIsBoundedToItsBytes) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    ByteReader in(bytes);
    uint8_t skip = 0;
    in.ReadU8(skip);
    // Covers offsets 1 and 2 and moves the parent on to offset 3. The failure inside it stays its
    // own, which is why the parent then reads bytes 4 and 5 as 0x0504. Offsets in its errors count
    // from the start of the whole input.
    ByteReader sub = in.Sub(2);
    uint32_t u32 = 0;
    EXPECT_FALSE(sub.ReadU32(u32));
    EXPECT_EQ(sub.Error(), "at byte 1: truncated: needs 4 bytes, 2 left");
    EXPECT_FALSE(in.Failed());
    uint16_t rest = 0;
    EXPECT_TRUE(in.ReadU16(rest));
    EXPECT_EQ(rest, 0x0504);

    ByteReader shortInput(bytes);
    // Asking for more bytes than remain fails both the new reader and the one it was taken from.
    EXPECT_TRUE(shortInput.Sub(9).Failed());
    EXPECT_TRUE(shortInput.Failed());
}
