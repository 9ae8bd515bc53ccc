#include "platform/net/wire/ByteWriter.h"

#include <bit>

void ByteWriter::WriteF32(float v) {
    WriteU32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::WriteF64(double v) {
    WriteU64(std::bit_cast<uint64_t>(v));
}

void ByteWriter::WriteVarU32(uint32_t v) {
    if (_counting) {
        _counted += static_cast<size_t>(std::bit_width(v | 1u) + 6) / 7;  // 7 bits a byte
        return;
    }
    while (v >= 0x80) {
        _bytes.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    _bytes.push_back(static_cast<uint8_t>(v));
}

bool ByteWriter::Fail(std::string reason) {
    if (_error.empty()) {
        _error = std::move(reason);
    }
    return false;
}

void ByteWriter::WriteLittle(uint64_t v, int size) {
    if (_counting) {
        _counted += static_cast<size_t>(size);
        return;
    }
    // One growth per number rather than one per byte.
    const size_t at = _bytes.size();
    _bytes.resize(at + static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        _bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}
