/*
 * Turns engine values into bytes and back, with the same layout rules on both sides. A value is
 * one tag byte followed by its content; arrays and tables start with an item count and recurse
 * into Write or Read for each item, carrying the nesting depth along. Strings, counts, depth and
 * custom payloads are checked against limits in both directions. A failure is recorded on the
 * writer or reader with its reason and passed up as false, which ends the whole operation. Custom
 * records go through the handlers in _types, and payloads that cannot be decoded are kept as raw
 * bytes so they can be relayed.
 */
#include "platform/net/wire/ValueCodec.h"

#include <exception>
#include <limits>

#include "platform/net/wire/CustomTypes.h"
#include "platform/net/wire/Protocol.h"

namespace {

// A custom payload's length is handed to deserialisers as a signed 16-bit number.
constexpr size_t MaxCustomPayloadBytes = std::numeric_limits<int16_t>::max();

// Rethrows the stored exception because its message can be reached only by catching it. `error`
// must not be null: rethrowing a null pointer is undefined behaviour.
std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Steps one array or table deeper; true when that passes the nesting limit.
bool TooDeep(size_t& depth) {
    // Increments the caller's own depth, which that caller then passes on to its items. An
    // outermost array raises 0 to 1, the eighth level reaches 8 and passes, and a ninth gives 9
    // and is refused.
    return ++depth > protocol::MaxNestingDepth;
}

std::string TooDeepReason() {
    return "arrays and tables nest deeper than " + std::to_string(protocol::MaxNestingDepth) +
           " levels";
}

}  // namespace

bool ValueCodec::Write(ByteWriter& out, const Value& value) const {
    // Depth counts the arrays and tables already entered, so a top-level value starts at 0.
    return Write(out, value, 0);
}

bool ValueCodec::Read(ByteReader& in, Value& value) const {
    return Read(in, value, 0);
}

// The array and table entry points write no type tag, so their output must be read with the
// matching ReadArray or ReadTable and not with Read.
bool ValueCodec::WriteArray(ByteWriter& out, const ValueArray& array) const {
    return WriteArray(out, array, 0);
}

bool ValueCodec::ReadArray(ByteReader& in, ValueArray& array) const {
    return ReadArray(in, array, 0);
}

bool ValueCodec::WriteTable(ByteWriter& out, const Hashtable& table) const {
    return WriteTable(out, table, 0);
}

bool ValueCodec::ReadTable(ByteReader& in, Hashtable& table) const {
    return ReadTable(in, table, 0);
}

bool ValueCodec::Write(ByteWriter& out, const Value& value, size_t depth) const {
    // The enumerator's number is itself the tag, so renumbering ValueType changes the byte form.
    // The tag is written before the content is checked; after a false return, `out` may hold part
    // of a value.
    out.WriteU8(static_cast<uint8_t>(value.Type()));
    const Value::Storage& raw = value.Raw();
    switch (value.Type()) {
        case ValueType::Null:
            return true;
        case ValueType::Bool:
            out.WriteU8(std::get<bool>(raw) ? 1 : 0);
            return true;
        case ValueType::Byte:
            out.WriteU8(std::get<uint8_t>(raw));
            return true;
        case ValueType::Int16:
            out.WriteI16(std::get<int16_t>(raw));
            return true;
        case ValueType::Int32:
            out.WriteI32(std::get<int32_t>(raw));
            return true;
        case ValueType::Int64:
            out.WriteI64(std::get<int64_t>(raw));
            return true;
        case ValueType::Float:
            out.WriteF32(std::get<float>(raw));
            return true;
        case ValueType::Double:
            out.WriteF64(std::get<double>(raw));
            return true;
        case ValueType::String:
            return WriteString(out, std::get<std::string>(raw));
        case ValueType::Vector2: {
            Vector2 v = std::get<Vector2>(raw);
            out.WriteF32(v.x);
            out.WriteF32(v.y);
            return true;
        }
        case ValueType::Vector3: {
            Vector3 v = std::get<Vector3>(raw);
            out.WriteF32(v.x);
            out.WriteF32(v.y);
            out.WriteF32(v.z);
            return true;
        }
        case ValueType::Quaternion: {
            Quaternion q = std::get<Quaternion>(raw);
            out.WriteF32(q.x);
            out.WriteF32(q.y);
            out.WriteF32(q.z);
            out.WriteF32(q.w);
            return true;
        }
        case ValueType::Array: {
            auto array = value.Array();
            // A null array pointer is written as an array with count 0, so the receiver gets an
            // empty array, not a null. Tables below do the same.
            return array ? WriteArray(out, *array, depth) : WriteArray(out, ValueArray{}, depth);
        }
        case ValueType::Hashtable: {
            auto table = value.Table();
            return table ? WriteTable(out, *table, depth) : WriteTable(out, Hashtable{}, depth);
        }
        case ValueType::Custom:
            return WriteCustom(out, std::get<CustomValue>(raw));
    }
    // Reached when the type matches none of the cases above; the tag is already written by then,
    // and Fail marks the output as unusable.
    return out.Fail("value of unknown type " + std::to_string(raw.index()));
}

bool ValueCodec::Read(ByteReader& in, Value& value, size_t depth) const {
    uint8_t tag = 0;
    if (!in.ReadU8(tag)) {
        return false;
    }
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            value = Value();
            return true;
        case ValueType::Bool: {
            uint8_t b = 0;
            if (!in.ReadU8(b)) {
                return false;
            }
            // Accepting just 0 and 1 keeps a single byte form per boolean; a 2 is an error, not
            // another true.
            if (b > 1) {
                return in.Fail("boolean byte is " + std::to_string(b) + ", not 0 or 1");
            }
            value = Value(b == 1);
            return true;
        }
        case ValueType::Byte: {
            // Giving the value its type first makes TryGet return a pointer to storage of that
            // type, which the reader then fills in place. The numeric cases below work the same
            // way.
            value = Value(uint8_t{0});
            return in.ReadU8(*value.TryGet<uint8_t>());
        }
        case ValueType::Int16: {
            value = Value(int16_t{0});
            return in.ReadI16(*value.TryGet<int16_t>());
        }
        case ValueType::Int32: {
            value = Value(int32_t{0});
            return in.ReadI32(*value.TryGet<int32_t>());
        }
        case ValueType::Int64: {
            value = Value(int64_t{0});
            return in.ReadI64(*value.TryGet<int64_t>());
        }
        case ValueType::Float: {
            value = Value(0.0f);
            return in.ReadF32(*value.TryGet<float>());
        }
        case ValueType::Double: {
            value = Value(0.0);
            return in.ReadF64(*value.TryGet<double>());
        }
        case ValueType::String: {
            std::string text;
            if (!ReadString(in, text)) {
                return false;
            }
            value = Value(std::move(text));
            return true;
        }
        case ValueType::Vector2: {
            Vector2 v;
            // The && chain stops at the first component that cannot be read. The value is assigned
            // even then, so callers must go by the returned flag, not by the value.
            bool ok = in.ReadF32(v.x) && in.ReadF32(v.y);
            value = Value(v);
            return ok;
        }
        case ValueType::Vector3: {
            Vector3 v;
            bool ok = in.ReadF32(v.x) && in.ReadF32(v.y) && in.ReadF32(v.z);
            value = Value(v);
            return ok;
        }
        case ValueType::Quaternion: {
            Quaternion q;
            bool ok = in.ReadF32(q.x) && in.ReadF32(q.y) && in.ReadF32(q.z) && in.ReadF32(q.w);
            value = Value(q);
            return ok;
        }
        case ValueType::Array: {
            auto array = std::make_shared<ValueArray>();
            // Depth goes on unchanged here; ReadArray and ReadTable do the counting, so a level is
            // not counted twice.
            bool ok = ReadArray(in, *array, depth);
            value = Value(std::move(array));
            return ok;
        }
        case ValueType::Hashtable: {
            auto table = std::make_shared<Hashtable>();
            bool ok = ReadTable(in, *table, depth);
            value = Value(std::move(table));
            return ok;
        }
        case ValueType::Custom:
            return ReadCustom(in, value);
    }
    return in.Fail("unknown value type tag " + std::to_string(tag));
}

bool ValueCodec::WriteArray(ByteWriter& out, const ValueArray& array, size_t depth) const {
    // `depth` is a by-value copy, so sibling arrays in one parent each start from the same level
    // and do not add up.
    if (TooDeep(depth)) {
        return out.Fail(TooDeepReason());
    }
    if (!WriteCount(out, array.size())) {
        return false;
    }
    for (const Value& item : array) {
        if (!Write(out, item, depth)) {
            return false;
        }
    }
    return true;
}

bool ValueCodec::ReadArray(ByteReader& in, ValueArray& array, size_t depth) const {
    size_t count = 0;
    // Checked before the count is read, so recursion stays within MaxNestingDepth whatever the
    // input holds.
    if (TooDeep(depth)) {
        return in.Fail(TooDeepReason());
    }
    if (!ReadCount(in, count)) {
        return false;
    }
    array.clear();
    // ReadCount has capped the count at MaxCollectionItems, so a false count in a short message
    // cannot reserve more than 256 slots.
    array.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Reads straight into the new slot. On failure the array keeps the items read so far plus
        // the unfinished one.
        if (!Read(in, array.emplace_back(), depth)) {
            return false;
        }
    }
    return true;
}

bool ValueCodec::WriteTable(ByteWriter& out, const Hashtable& table, size_t depth) const {
    if (TooDeep(depth)) {
        return out.Fail(TooDeepReason());
    }
    if (!WriteCount(out, table.Size())) {
        return false;
    }
    // Keys go out in the table's iteration order, and ReadTable refuses any order but strictly
    // ascending, so this loop relies on Hashtable iterating by ascending key.
    for (const auto& [key, item] : table) {
        if (!WriteString(out, key) || !Write(out, item, depth)) {
            return false;
        }
    }
    return true;
}

bool ValueCodec::ReadTable(ByteReader& in, Hashtable& table, size_t depth) const {
    size_t count = 0;
    if (TooDeep(depth)) {
        return in.Fail(TooDeepReason());
    }
    if (!ReadCount(in, count)) {
        return false;
    }
    table.Clear();
    // Holds the last key accepted. The i > 0 test below is needed because "" is a valid first key,
    // yet "" < "" is false. After that, "a" then "b" passes, while "b" then "a" or "a" twice
    // fails.
    std::string previous;
    for (size_t i = 0; i < count; ++i) {
        std::string key;
        Value item;
        if (!ReadString(in, key)) {
            return false;
        }
        // One byte form per table: keys strictly ascending, so no key repeats.
        if (i > 0 && !(previous < key)) {
            return in.Fail("table key \"" + key + "\" is not after \"" + previous +
                           "\" (keys must be unique and ascending)");
        }
        if (!Read(in, item, depth)) {
            return false;
        }
        // Must come before the next line, which moves the key away.
        previous = key;
        table.Set(std::move(key), std::move(item));
    }
    return true;
}

// Layout after the tag: code byte, 16-bit payload length, payload. The length lets a receiver
// without a handler for the code step over the record.
bool ValueCodec::WriteCustom(ByteWriter& out, const CustomValue& custom) const {
    out.WriteU8(custom.Code);
    std::string what = "custom type " + std::to_string(custom.Code);
    if (!custom.Object) {
        // A record this side could not decode: relayed as the bytes it came as.
        size_t size = custom.Payload ? custom.Payload->size() : 0;
        if (size > MaxCustomPayloadBytes) {
            return out.Fail(what + ": payload of " + std::to_string(size) + " bytes exceeds " +
                            std::to_string(MaxCustomPayloadBytes));
        }
        out.WriteU16(static_cast<uint16_t>(size));
        if (custom.Payload) {
            out.Write(*custom.Payload);
        }
        return true;
    }
    const CustomTypes::Handler* handler = _types != nullptr ? _types->Find(custom.Code) : nullptr;
    if (handler == nullptr) {
        return out.Fail(what +
                        " is not registered; register it with CustomTypes::Register "
                        "before sending such records");
    }
    // Object is an untyped pointer that the serialiser will cast, so a record of another type must
    // be stopped here before its memory is read as the wrong one.
    if (handler->Type != custom.ObjectType) {
        return out.Fail(what + " holds a " + custom.ObjectType.name() + " but is registered for " +
                        handler->Type.name());
    }
    // Serialising into a separate buffer gives the length, which has to precede the payload, and
    // keeps a failed serialiser's partial output out of `out`.
    ByteWriter payload;
    int16_t length = 0;
    try {
        // Exceptions from the handler become an ordinary encoding failure, so they do not escape
        // through Write.
        length = handler->Serialize(payload, custom.Object.get());
    } catch (...) {
        return out.Fail(what +
                        ": the serialiser threw: " + ExceptionText(std::current_exception()));
    }
    if (payload.Failed()) {
        return out.Fail(what + ": the serialiser failed: " + payload.Error());
    }
    // The sign is tested first because a negative length would turn into a huge size_t. This also
    // enforces the payload limit: no int16_t can equal a size such as 40000, so a payload over
    // 32767 bytes is refused.
    if (length < 0 || static_cast<size_t>(length) != payload.Size()) {
        return out.Fail(what + ": the serialiser returned length " + std::to_string(length) +
                        " but wrote " + std::to_string(payload.Size()) +
                        " bytes; it must return the number of bytes it wrote");
    }
    out.WriteU16(static_cast<uint16_t>(length));
    out.Write(payload.Bytes());
    return true;
}

bool ValueCodec::ReadCustom(ByteReader& in, Value& value) const {
    uint8_t code = 0;
    uint16_t length = 0;
    if (!in.ReadU8(code) || !in.ReadU16(length)) {
        return false;
    }
    std::string what = "custom type " + std::to_string(code);
    // The wire field reaches 65535 but handlers take an int16_t: 40000 would arrive there as
    // -25536.
    if (length > MaxCustomPayloadBytes) {
        return in.Fail(what + ": payload of " + std::to_string(length) + " bytes exceeds " +
                       std::to_string(MaxCustomPayloadBytes));
    }
    std::span<const uint8_t> bytes;
    // Takes the whole payload out of `in` at once, so the next value is found at the right place
    // however much of it the handler reads.
    if (!in.ReadView(length, bytes)) {
        return false;
    }
    const CustomTypes::Handler* handler = _types != nullptr ? _types->Find(code) : nullptr;
    // Without a handler, or when the handler cannot make a record of the bytes, the value keeps
    // its payload undecoded: one bad record never makes the rest of a message unreadable, and
    // the receiver decides what to do with it (CustomTypes::HoldsUndecodable).
    auto opaque = [&] {
        // The bytes are copied because `bytes` is a view into the input. The null Object is what
        // makes WriteCustom relay the payload as it came.
        value = Value(
            CustomValue{code, nullptr, typeid(void),
                        std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end())});
        return true;
    };
    if (handler == nullptr) {
        return opaque();
    }
    // `in` already stands behind the payload, so subtracting the length gives where it began:
    // offset 50 after a 12 byte payload gives 38.
    ByteReader payload(bytes, in.Offset() - length);
    std::shared_ptr<void> record;
    try {
        record = handler->Deserialize(payload, static_cast<int16_t>(length));
    } catch (...) {
        // An exception is treated like a null record and leads to the undecoded form below, not to
        // a read error.
        record = nullptr;
    }
    // A record is dropped if the reader failed along the way, even when the handler returned one,
    // since it may be built from incomplete data.
    if (!record || payload.Failed()) {
        return opaque();
    }
    // Payload stays null for a decoded record; sending it again runs the serialiser anew.
    value = Value(CustomValue{code, std::move(record), handler->Type, nullptr});
    return true;
}

bool ValueCodec::WriteString(ByteWriter& out, std::string_view text) {
    // The limit counts bytes, not characters: 1024 ASCII letters fit, but 600 two-byte characters
    // make 1200 bytes and are refused.
    if (text.size() > protocol::MaxStringBytes) {
        return out.Fail("string of " + std::to_string(text.size()) +
                        " bytes exceeds the limit of " + std::to_string(protocol::MaxStringBytes) +
                        "; shorten it");
    }
    if (!IsValidUtf8(text)) {
        return out.Fail("string is not valid UTF-8; convert it to UTF-8 before sending");
    }
    out.WriteVarU32(static_cast<uint32_t>(text.size()));
    out.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return true;
}

bool ValueCodec::ReadString(ByteReader& in, std::string& text) {
    uint32_t size = 0;
    if (!in.ReadVarU32(size)) {
        return false;
    }
    // Checked before the view is taken, so an oversized string is reported as such and not as
    // truncated input.
    if (size > protocol::MaxStringBytes) {
        return in.Fail("string of " + std::to_string(size) + " bytes exceeds the limit of " +
                       std::to_string(protocol::MaxStringBytes));
    }
    std::span<const uint8_t> bytes;
    if (!in.ReadView(size, bytes)) {
        return false;
    }
    // The text is assigned before it is validated, so after a false return it may hold invalid
    // UTF-8.
    text.assign(bytes.begin(), bytes.end());
    if (!IsValidUtf8(text)) {
        return in.Fail("string is not valid UTF-8");
    }
    return true;
}

bool ValueCodec::WriteCount(ByteWriter& out, size_t count) {
    // Exactly 256 items pass. The same limit applies in ReadCount, so a count written here is
    // accepted there.
    if (count > protocol::MaxCollectionItems) {
        return out.Fail("collection of " + std::to_string(count) + " items exceeds the limit of " +
                        std::to_string(protocol::MaxCollectionItems) + "; send it in parts");
    }
    out.WriteVarU32(static_cast<uint32_t>(count));
    return true;
}

bool ValueCodec::ReadCount(ByteReader& in, size_t& count) {
    uint32_t raw = 0;
    if (!in.ReadVarU32(raw)) {
        return false;
    }
    if (raw > protocol::MaxCollectionItems) {
        return in.Fail("collection of " + std::to_string(raw) + " items exceeds the limit of " +
                       std::to_string(protocol::MaxCollectionItems));
    }
    // Set on success only; callers must not use `count` after a false return.
    count = raw;
    return true;
}

// Decodes one code point per pass and rejects malformed sequences. For E2 82 AC the lead gives
// extra 2 and code 2; adding 0x02 makes 0x82 and adding 0x2C makes 0x20AC, which is at least 0x800
// and so valid. Empty text is valid.
bool ValueCodec::IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
        uint8_t lead = byte(i);
        size_t extra = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        // ASCII bytes stand for themselves and need no further checks.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // `extra` is the number of continuation bytes, `min` the smallest code point that
            // needs this length, and `code` starts with the lead byte's payload bits.
            extra = 1;
            min = 0x80;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            code = lead & 0x07;
        } else {
            // A continuation byte without a lead (0x80 to 0xBF), or 0xF8 and above, cannot start a
            // character.
            return false;
        }
        // Guards the byte(i + k) accesses below. A two-byte lead as the last byte leaves 1 <= 1
        // and is refused. The subtraction cannot wrap because i is below the size.
        if (text.size() - i <= extra) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // Refuses longer forms than needed (C0 80 decodes to 0, below 0x80), values past the
        // Unicode range (F4 90 80 80 is 0x110000) and surrogates (ED A0 80 is 0xD800).
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}
