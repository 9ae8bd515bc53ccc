/*
 * Decodes numbers and byte runs from a bounded input. The reads all end in ReadView, the one place
 * that checks the bound and moves the position, so a recorded fault stops each later read there.
 * Sub splits off a reader with its own position and fault but the same offset count.
 */
#include "platform/net/wire/ByteReader.h"

#include <bit>
#include <cstring>
#include <type_traits>

template <size_t Size>
bool ByteReader::ReadLittle(uint64_t& v) {
    std::span<const uint8_t> bytes;
    if (!ReadView(Size, bytes)) {
        return false;
    }
    // Clearing `v` first matters on both paths: the copy fills only `Size` bytes and the loop only
    // ORs bits in. The bytes 34 12 give 0x1234.
    v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, bytes.data(), Size);  // the low bytes of v, as on the wire
    } else {
        for (size_t i = 0; i < Size; ++i) {
            v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        }
    }
    return true;
}

template <class T>
bool ByteReader::ReadNarrow(T& v) {
    uint64_t raw = 0;
    bool ok = ReadLittle<sizeof(T)>(raw);
    // After a failed read `raw` is still 0, so `v` becomes 0 rather than keeping its old value.
    v = static_cast<T>(raw);
    return ok;
}

bool ByteReader::ReadU8(uint8_t& v) {
    return ReadNarrow(v);
}

bool ByteReader::ReadU16(uint16_t& v) {
    return ReadNarrow(v);
}

bool ByteReader::ReadU32(uint32_t& v) {
    return ReadNarrow(v);
}

bool ByteReader::ReadU64(uint64_t& v) {
    return ReadLittle<8>(v);
}

template <class T>
bool ByteReader::ReadBitsOf(T& v) {
    uint64_t raw = 0;
    bool ok = ReadLittle<sizeof(T)>(raw);
    using Unsigned = std::conditional_t<sizeof(T) == 2, uint16_t,
                                        std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    // bit_cast needs equal sizes, hence the narrowing first; the bytes FF FF read as int16_t give
    // -1.
    v = std::bit_cast<T>(static_cast<Unsigned>(raw));
    return ok;
}

bool ByteReader::ReadI16(int16_t& v) {
    return ReadBitsOf(v);
}

bool ByteReader::ReadI32(int32_t& v) {
    return ReadBitsOf(v);
}

bool ByteReader::ReadI64(int64_t& v) {
    return ReadBitsOf(v);
}

bool ByteReader::ReadF32(float& v) {
    return ReadBitsOf(v);
}

bool ByteReader::ReadF64(double& v) {
    return ReadBitsOf(v);
}

bool ByteReader::ReadVarU32(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t byte = 0;
        if (!ReadU8(byte)) {
            return false;
        }
        // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. This also
        // bars a continuation bit there, so a sixth byte is never read.
        if (i == 4 && byte > 0x0F) {
            return Fail("variable-length number exceeds 32 bits");
        }
        // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        v |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            // A last byte of 0 adds no bits: 80 00 would be a second form of 0.
            if (byte == 0 && i > 0) {
                return Fail("variable-length number has a longer form than needed");
            }
            return true;
        }
    }
    return Fail("variable-length number exceeds 32 bits");
}

bool ByteReader::Read(std::span<uint8_t> buffer) {
    std::span<const uint8_t> bytes;
    if (!ReadView(buffer.size(), bytes)) {
        return false;
    }
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
    }
    return true;
}

bool ByteReader::ReadView(size_t count, std::span<const uint8_t>& out) {
    if (Failed()) {
        return false;
    }
    // Comparing with what remains, instead of adding `count` to the position, cannot overflow for
    // a huge count.
    if (count > Remaining()) {
        return Fail("truncated: needs " + std::to_string(count) + " bytes, " +
                    std::to_string(Remaining()) + " left");
    }
    out = _bytes.subspan(_position, count);
    _position += count;
    return true;
}

ByteReader ByteReader::Sub(size_t count) {
    // Taken before ReadView moves the position, so offsets in the sub-reader's faults still count
    // from the outermost input.
    size_t start = Offset();
    std::span<const uint8_t> bytes;
    if (!ReadView(count, bytes)) {
        ByteReader empty({}, start);
        empty.Fail("enclosing input is truncated");
        return empty;
    }
    return ByteReader(bytes, start);
}

bool ByteReader::Fail(const std::string& reason) {
    if (_error.empty()) {
        _error = "at byte " + std::to_string(Offset()) + ": " + reason;
    }
    return false;
}
