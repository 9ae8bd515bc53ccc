#include "platform/net/service/RejoinSecret.h"

#include <random>

namespace {

constexpr char Digits[] = "0123456789abcdef";

// The value of a lower-case hex digit, or 0x100 or more when `c` is none; without branches on
// `c`, so that the time of a match tells nothing of the text.
uint32_t DigitValue(uint8_t c) {
    const uint32_t decimal = static_cast<uint32_t>(c) - '0';
    const uint32_t letter = static_cast<uint32_t>(c) - 'a';
    // All ones when the digit lies in its range, zero otherwise.
    const uint32_t isDecimal = 0u - static_cast<uint32_t>(decimal < 10);
    const uint32_t isLetter = 0u - static_cast<uint32_t>(letter < 6);
    return (decimal & isDecimal) | ((letter + 10) & isLetter) | (0x100 & ~(isDecimal | isLetter));
}

}  // namespace

RejoinSecret RejoinSecret::New() {
    std::random_device entropy;
    RejoinSecret secret;
    for (size_t i = 0; i < secret._bits.size(); i += 4) {
        const uint32_t bits = entropy();
        for (size_t byte = 0; byte < 4; ++byte) {
            secret._bits[i + byte] = static_cast<uint8_t>(bits >> (8 * byte));
        }
    }
    return secret;
}

bool RejoinSecret::Empty() const {
    uint8_t any = 0;
    for (uint8_t byte : _bits) {
        any |= byte;
    }
    return any == 0;
}

std::string RejoinSecret::Hex() const {
    if (Empty()) {
        return "";
    }
    std::string hex(HexDigits, '0');
    for (size_t i = 0; i < _bits.size(); ++i) {
        hex[2 * i] = Digits[_bits[i] >> 4];
        hex[2 * i + 1] = Digits[_bits[i] & 0xf];
    }
    return hex;
}

bool RejoinSecret::Matches(std::string_view hex) const {
    if (hex.size() != HexDigits || Empty()) {
        return false;
    }
    uint32_t difference = 0;
    for (size_t i = 0; i < _bits.size(); ++i) {
        const uint32_t high = DigitValue(static_cast<uint8_t>(hex[2 * i]));
        const uint32_t low = DigitValue(static_cast<uint8_t>(hex[2 * i + 1]));
        difference |= ((high << 4) | low) ^ _bits[i];
    }
    return difference == 0;
}
