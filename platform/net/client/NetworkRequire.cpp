/*
 * Returns the condition unchanged, so callers can test and log in one expression.
 */
#include "platform/net/client/NetworkRequire.h"

#include "platform/engine/Log.h"

bool NetworkRequire(bool condition, const char* operation, const char* fix) {
    if (!condition) {
        Log::Error("Network {} refused: {}", operation, fix);
    }
    return condition;
}
