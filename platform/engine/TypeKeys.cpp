/*
 * Counts up from zero atomically, so concurrent first uses get different keys.
 */
#include "platform/engine/TypeKeys.h"

#include <atomic>

size_t TypeKeys::Next() {
    static std::atomic<size_t> next{0};
    return next++;
}
