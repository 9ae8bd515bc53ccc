#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What gives a lost seat back to a new connection: 128 random bits from the system's random
// source (never the match's seeded generator), shown to the seat's holder as 32 lower-case hex
// digits. Every seat keeps one, so it is held as its bits, inline.
class RejoinSecret {
public:
    static constexpr size_t HexDigits = 32;

    // A fresh secret.
    static RejoinSecret New();

    // Whether no secret was given (a default-constructed one).
    bool Empty() const;
    // The form its holder is given; "" when Empty().
    std::string Hex() const;
    // Whether `hex` is this secret's form, in time independent of the secret's and the text's
    // contents. Nothing matches an empty secret.
    bool Matches(std::string_view hex) const;

private:
    std::array<uint8_t, HexDigits / 2> _bits{};
};
