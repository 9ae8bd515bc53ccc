#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads little-endian numbers and raw bytes from untrusted input. It never reads past its input:
// every read is checked, and a read that does not fit fails, records the reason (with the byte
// offset) and leaves the reader failed, so every later read fails too. It is also the input
// stream handed to the deserialiser of a custom type, bounded to exactly that record's payload.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t baseOffset = 0)
        : _bytes(bytes), _baseOffset(baseOffset) {}

    bool ReadU8(uint8_t& v);
    bool ReadU16(uint16_t& v);
    bool ReadU32(uint32_t& v);
    bool ReadU64(uint64_t& v);
    bool ReadI16(int16_t& v);
    bool ReadI32(int32_t& v);
    bool ReadI64(int64_t& v);
    bool ReadF32(float& v);
    bool ReadF64(double& v);
    // Unsigned LEB128 as ByteWriter writes it; fails on more than 32 bits or a longer form than
    // needed (so every number has one byte form).
    bool ReadVarU32(uint32_t& v);
    // Fills `buffer` with the next buffer.size() bytes.
    bool Read(std::span<uint8_t> buffer);
    // The next `count` bytes, without copying; `out` views this reader's input.
    bool ReadView(size_t count, std::span<const uint8_t>& out);

    // A reader over the next `count` bytes; this reader moves past them. Faults of the
    // sub-reader stay in it. When fewer bytes remain, this reader fails and the result is empty.
    ByteReader Sub(size_t count);

    // Records a fault (the first one wins) and returns false. The reason is prefixed with the
    // offset of the byte being read.
    bool Fail(const std::string& reason);
    bool Failed() const { return !_error.empty(); }
    // The first fault's reason; empty while none happened.
    const std::string& Error() const { return _error; }

    size_t Remaining() const { return _bytes.size() - _position; }
    bool AtEnd() const { return _position == _bytes.size(); }
    // Offset of the next byte, counted from the start of the outermost input.
    size_t Offset() const { return _baseOffset + _position; }

private:
    // The next `Size` bytes as a little-endian number; a fault (truncated input) as ReadView.
    template <size_t Size>
    bool ReadLittle(uint64_t& v);
    // ReadLittle into an unsigned integer of T's size.
    template <class T>
    bool ReadNarrow(T& v);
    // ReadLittle, then the bits taken as T (a signed integer or a float of 2, 4 or 8 bytes).
    template <class T>
    bool ReadBitsOf(T& v);

    std::span<const uint8_t> _bytes;
    size_t _baseOffset = 0;
    size_t _position = 0;
    std::string _error;
};
