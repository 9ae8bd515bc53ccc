/*
 * Implements the variable-length number, stored or only counted, and the fault record.
 */
#include "platform/net/wire/ByteWriter.h"

#include <bit>

void ByteWriter::WriteVarU32(uint32_t v) {
    if (_counting) {
        // `v | 1u` gives zero one byte; 300 has 9 bits, so (9 + 6) / 7 = 2.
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
