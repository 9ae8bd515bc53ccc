#pragma once

#include <cstdint>
#include <string>

class EntropySource;

// The room names "1000" to "9999" in an order that nobody can foresee: a walk over the whole
// code space from a random start with a random step that shares no factor with its size, so
// that Count draws give every code exactly once. One sequence serves one attempt to create a
// room: its first code and every retry after a name clash.
class RoomCodeSequence {
public:
    static constexpr int32_t First = 1000;
    static constexpr int32_t Count = 9000;

    // Start and step are drawn from `source`.
    explicit RoomCodeSequence(EntropySource& source);

    // The next code; after Count draws the walk starts over.
    std::string Next();
    // Codes drawn so far.
    int32_t Drawn() const { return _drawn; }
    // Whether every code has been drawn.
    bool Exhausted() const { return _drawn >= Count; }

private:
    int32_t _start = 0;
    int32_t _step = 1;
    int32_t _drawn = 0;
};
