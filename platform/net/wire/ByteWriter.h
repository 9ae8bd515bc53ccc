#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Appends little-endian numbers and raw bytes to a growing buffer. It is also the output stream
// handed to the serialiser of a custom type, which writes its record with Write(bytes).
// A writer that was told of a fault (Fail) keeps the first reason; callers check Failed().
// A counting writer (ByteWriter::Counting()) keeps no bytes, only how many were written.
class ByteWriter {
public:
    // Room for a typical message up front, so that small messages grow the buffer once at most.
    ByteWriter() { _bytes.reserve(64); }
    // A writer that writes into `buffer`, emptied first: a sender that hands the buffer back
    // and forth (Take) keeps its room and allocates nothing per message.
    explicit ByteWriter(std::vector<uint8_t> buffer) : _bytes(std::move(buffer)) { _bytes.clear(); }
    // A writer that only counts: Size() says how many bytes were written, Bytes() stays empty.
    static ByteWriter Counting() { return ByteWriter(CountOnly{}); }

    void WriteU8(uint8_t v) {
        if (_counting) {
            ++_counted;
        } else {
            _bytes.push_back(v);
        }
    }
    void WriteU16(uint16_t v) { WriteLittle<2>(v); }
    void WriteU32(uint32_t v) { WriteLittle<4>(v); }
    void WriteU64(uint64_t v) { WriteLittle<8>(v); }
    void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteI64(int64_t v) { WriteU64(static_cast<uint64_t>(v)); }
    // IEEE 754 single precision, bit for bit (NaN payloads and infinities included).
    void WriteF32(float v) { WriteU32(std::bit_cast<uint32_t>(v)); }
    // IEEE 754 double precision, bit for bit.
    void WriteF64(double v) { WriteU64(std::bit_cast<uint64_t>(v)); }
    // Unsigned LEB128: 7 bits per byte, least significant group first, high bit on all but the
    // last byte; the shortest form (1 to 5 bytes).
    void WriteVarU32(uint32_t v);
    // Appends `bytes` as they are.
    void Write(std::span<const uint8_t> bytes) {
        if (_counting) {
            _counted += bytes.size();
        } else {
            _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
        }
    }

    // Records a fault (the first one wins) and returns false, so callers can `return Fail(..)`.
    bool Fail(std::string reason);
    bool Failed() const { return !_error.empty(); }
    // The first fault's reason; empty while none happened.
    const std::string& Error() const { return _error; }

    // Bytes written so far.
    size_t Size() const { return _counting ? _counted : _bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    // Moves the buffer out; the writer is empty afterwards.
    std::vector<uint8_t> Take() { return std::move(_bytes); }

private:
    struct CountOnly {};
    explicit ByteWriter(CountOnly) : _counting(true) {}

    // Appends the `Size` low bytes of `v`, least significant first; the buffer grows as
    // push_back grows it (rarely), and nothing is zeroed first.
    template <int Size>
    void WriteLittle(uint64_t v) {
        if (_counting) {
            _counted += Size;
            return;
        }
        for (int i = 0; i < Size; ++i) {
            _bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }

    std::vector<uint8_t> _bytes;
    bool _counting = false;
    size_t _counted = 0;
    std::string _error;
};
