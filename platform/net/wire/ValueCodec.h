#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Value.h"
#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"

class CustomTypes;

// The byte form of Values (docs/protocol.md): a type tag byte (the ValueType number), then the
// payload. Both directions enforce the protocol limits (string bytes, collection items, nesting
// depth) and valid UTF-8; a fault fails the call with its reason in the stream.
// Floats travel bit for bit: NaN and infinities are data and pass unchanged.
class ValueCodec {
public:
    // `types` resolves custom records; nullptr (the room service) keeps every payload opaque.
    explicit ValueCodec(const CustomTypes* types) : _types(types) {}

    // Writes one tagged value.
    bool Write(ByteWriter& out, const Value& value) const;
    // Reads one tagged value.
    bool Read(ByteReader& in, Value& value) const;

    // An array without a tag: item count, then the tagged items.
    bool WriteArray(ByteWriter& out, const ValueArray& array) const;
    bool ReadArray(ByteReader& in, ValueArray& array) const;
    // A table without a tag: entry count, then (key string, tagged value) in ascending key order.
    bool WriteTable(ByteWriter& out, const Hashtable& table) const;
    bool ReadTable(ByteReader& in, Hashtable& table) const;

    // A string: byte length as unsigned LEB128, then the UTF-8 bytes.
    static bool WriteString(ByteWriter& out, std::string_view text);
    static bool ReadString(ByteReader& in, std::string& text);
    // The item count of a collection, as unsigned LEB128, within the collection limit.
    static bool WriteCount(ByteWriter& out, size_t count);
    static bool ReadCount(ByteReader& in, size_t& count);

    // True when `text` is well-formed UTF-8 (shortest forms, no surrogates, up to U+10FFFF).
    static bool IsValidUtf8(std::string_view text);

private:
    bool Write(ByteWriter& out, const Value& value, size_t depth) const;
    bool Read(ByteReader& in, Value& value, size_t depth) const;
    bool WriteArray(ByteWriter& out, const ValueArray& array, size_t depth) const;
    bool ReadArray(ByteReader& in, ValueArray& array, size_t depth) const;
    bool WriteTable(ByteWriter& out, const Hashtable& table, size_t depth) const;
    bool ReadTable(ByteReader& in, Hashtable& table, size_t depth) const;
    bool WriteCustom(ByteWriter& out, const CustomValue& custom) const;
    bool ReadCustom(ByteReader& in, Value& value) const;

    const CustomTypes* _types = nullptr;
};
