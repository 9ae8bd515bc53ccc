/*
 * Looks up record operations by code and searches nested values for records left undecoded.
 */
#include "platform/net/wire/CustomTypes.h"

const CustomTypes::Handler* CustomTypes::Find(uint8_t code) const {
    const Handler& handler = _handlers[code];
    // Register sets both operations together, so an empty Serialize marks a free code.
    return handler.Serialize ? &handler : nullptr;
}

bool CustomTypes::HoldsUndecodable(const Value& value) const {
    if (const auto* custom = value.TryGet<CustomValue>()) {
        // A record of an unregistered code does not count as undecodable.
        return custom->Object == nullptr && Find(custom->Code) != nullptr;
    }
    if (std::shared_ptr<ValueArray> array = value.Array()) {
        for (const Value& item : *array) {
            if (HoldsUndecodable(item)) {
                return true;
            }
        }
    } else if (std::shared_ptr<Hashtable> table = value.Table()) {
        // Only the items are searched, not the keys.
        for (const auto& [key, item] : *table) {
            if (HoldsUndecodable(item)) {
                return true;
            }
        }
    }
    return false;
}
