#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ByteReader;
class ByteWriter;

// One seat of the roster: its seat number, the nickname shown for it, its hero skin and whether
// a bot plays it. The roster travels as a room property holding four of these as custom
// records of type code 79 ('O').
//
// Byte form (little-endian): ID int16, nickname byte length as unsigned LEB128 (shortest form),
// the nickname's UTF-8 bytes, Skin int16, IsBot int16; 6 + prefix + nickname bytes in all.
class OnlinePlayer {
public:
    // The custom type code of the record.
    static constexpr uint8_t TypeCode = 79;

    int16_t ID = 0;
    std::string Nickname;
    int16_t Skin = 0;
    int16_t IsBot = 0;

    // Registers the record type with the running app's network client (every connect).
    static void Register();
    // Writes the record's byte form to `stream` and returns its length; a record too long for
    // a 16-bit length fails the stream (with a logged error) and returns 0.
    static int16_t SerializeMe(ByteWriter& stream, const OnlinePlayer& customobject);
    // Reads exactly `length` bytes from `stream` and decodes a record from them; nullptr, with
    // a logged error, when the bytes are not exactly one well-formed record.
    static std::shared_ptr<OnlinePlayer> DesserializeMe(ByteReader& stream, int16_t length);

    // The local score of this seat.
    int GetScore() const;
    // The global score of this seat.
    int GetGlobalScore() const;
};
