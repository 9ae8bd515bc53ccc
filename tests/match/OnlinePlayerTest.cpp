/*
 * Checks the byte form of an OnlinePlayer record in both directions, with no app or network
 * running. Serialize and Deserialize wrap SerializeMe and DesserializeMe so that the cases can
 * work on plain byte vectors. One case pins exact bytes, one sends records out and back, and the
 * last feeds in broken bytes and expects a null player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/OnlinePlayer.h"
#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"
#include "tests/support/LogCapture.h"

namespace {

std::vector<uint8_t> Serialize(const OnlinePlayer& player) {
    ByteWriter out;
    int16_t length = OnlinePlayer::SerializeMe(out, player);
    EXPECT_EQ(static_cast<size_t>(length), out.Size());
    return out.Take();
}

std::shared_ptr<OnlinePlayer> Deserialize(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes);
    return OnlinePlayer::DesserializeMe(in, static_cast<int16_t>(bytes.size()));
}

// Two-byte fields go low byte first: ID 3 is 03 00, then come the length 6, the six characters,
// Skin at its default 00 00 and IsBot as 01 00.
TEST(OnlinePlayerTest, BotOfSeatThreeHasTheDocumentedBytes) {
    OnlinePlayer bot;
    bot.ID = 3;
    bot.Nickname = "Bot #3";
    bot.IsBot = 1;
    EXPECT_EQ(Serialize(bot), (std::vector<uint8_t>{0x03, 0x00, 0x06, 0x42, 0x6F, 0x74, 0x20, 0x23,
                                                    0x33, 0x00, 0x00, 0x01, 0x00}));
}

TEST(OnlinePlayerTest, RecordsRoundTripWithTheirLengthPrefix) {
    struct Case {
        std::string Nickname;
        size_t Size;
        std::vector<uint8_t> Prefix;
    };
    std::string twoHundred;
    while (twoHundred.size() < 200) {
        twoHundred += "\xC3\xA9";  // é: two bytes, one character
    }
    // The size is 2 for the ID, the prefix, the nickname's bytes, and 2 each for Skin and IsBot,
    // so an empty name gives 2+1+0+4 = 7. The prefix counts bytes, not characters, in groups of
    // seven bits, lowest first: 200 is 0x48 with the continuation bit, C8, then 01, which gives
    // 2+2+200+4 = 208.
    for (const Case& c : {Case{"", 7, {0x00}}, Case{twoHundred, 208, {0xC8, 0x01}},
                          Case{"Zo\xC3\xAB", 11, {0x04}}}) {
        OnlinePlayer player;
        player.ID = -2;
        player.Nickname = c.Nickname;
        player.Skin = 1234;
        std::vector<uint8_t> bytes = Serialize(player);
        ASSERT_EQ(bytes.size(), c.Size);
        EXPECT_TRUE(std::equal(c.Prefix.begin(), c.Prefix.end(), bytes.begin() + 2));
        std::shared_ptr<OnlinePlayer> back = Deserialize(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ID, -2);
        EXPECT_EQ(back->Nickname, c.Nickname);
        EXPECT_EQ(back->Skin, 1234);
        EXPECT_EQ(back->IsBot, 0);
    }
}

TEST(OnlinePlayerTest, MalformedRecordsAreRefusedWithALoggedError) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Error;  // a part of the refusal logged
    };
    // In the cut record the ID takes bytes 0-1, the prefix byte 2, the name byte 3 and Skin bytes
    // 4-5, so IsBot starts at byte 6 with one byte left.
    const Case cases[] = {
        {"prefix runs past the payload",
         {0x01, 0x00, 0x10, 0x41, 0x00, 0x00, 0x00, 0x00},
         "nickname length 16 runs past the 8-byte payload"},
        {"prefix longer than needed",
         {0x01, 0x00, 0x81, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00},
         "has a longer form than needed"},
        {"prefix never ends",
         {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "variable-length number exceeds 32 bits"},
        {"cut before IsBot",
         {0x01, 0x00, 0x01, 0x41, 0x00, 0x00, 0x00},
         "at byte 6: truncated: needs 2 bytes, 1 left"},
        {"bytes after the record",
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07},
         "1 bytes after the record"},
        {"nickname not UTF-8",
         {0x01, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x00},
         "the nickname is not valid UTF-8"},
        {"empty", {}, "at byte 0: truncated: needs 2 bytes, 0 left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        EXPECT_EQ(Deserialize(c.Bytes), nullptr);
        EXPECT_THAT(log.Errors(), ErrorsAre({c.Error}));
    }
    // A length larger than the stream holds reads nothing past it.
    std::vector<uint8_t> bytes = {0x01, 0x00, 0x00};
    // These bytes end after the ID and an empty nickname, although the caller claims 50.
    ByteReader in(bytes);
    EXPECT_EQ(OnlinePlayer::DesserializeMe(in, 50), nullptr);
}

}  // namespace
