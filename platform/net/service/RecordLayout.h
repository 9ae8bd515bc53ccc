#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The byte layout of a custom record's payload, as a list of fields, so that a party without
// the record's code (the room service) can tell a payload that the record's receivers will
// accept from one that they will refuse. Little-endian, in order, nothing after the last field.
class RecordLayout {
public:
    enum class Field : uint8_t {
        Int16,  // 2 bytes
        Text,   // varint byte length (shortest form), then that many bytes of UTF-8
    };

    RecordLayout() = default;
    explicit RecordLayout(std::vector<Field> fields) : _fields(std::move(fields)) {}

    // Why `payload` is not a record of this layout; "" when it is.
    std::string Check(std::span<const uint8_t> payload) const;

    // The layout of the roster entry, custom type 79: seat, nickname, skin, bot flag.
    static constexpr uint8_t RosterCode = 79;
    static RecordLayout Roster();

private:
    std::vector<Field> _fields;
};
