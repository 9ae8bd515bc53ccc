/*
 * Looks up a code's operations; an empty Serialize marks it unregistered.
 */
#include "platform/net/CustomTypes.h"

const CustomTypes::Handler* CustomTypes::Find(uint8_t code) const {
    const Handler& handler = _handlers[code];
    return handler.Serialize ? &handler : nullptr;
}
