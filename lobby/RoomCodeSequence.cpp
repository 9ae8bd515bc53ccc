/*
 * Computes each code from the start, the step and the number already drawn.
 */
#include "lobby/RoomCodeSequence.h"

#include <numeric>

#include "platform/engine/EntropySource.h"

RoomCodeSequence::RoomCodeSequence(EntropySource& source) : _start(source.NextInt(0, Count)) {
    do {
        _step = source.NextInt(1, Count);
    } while (std::gcd(_step, Count) != 1);
}

std::string RoomCodeSequence::Next() {
    // Start 8990, step 7 and two drawn give 9004, which wraps to 4: "1004".
    const int64_t offset =
        (static_cast<int64_t>(_start) + static_cast<int64_t>(_drawn) * _step) % Count;
    ++_drawn;
    return std::to_string(First + offset);
}
