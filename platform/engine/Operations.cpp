/*
 * Builds one table of named operations per component class and looks names up in it by linear
 * search, in the order they were bound.
 */
#include "platform/engine/Operations.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Contract.h"

void Operations::AddCall(std::string name, CallFn fn) {
    if (FindCall(name) != nullptr) {
        Contract::Broken("Operation \"{}\" is bound twice in one Bind(); the first stays", name);
        return;
    }
    _calls.push_back({std::move(name), std::move(fn)});
}

const Operations::CallFn* Operations::FindCall(std::string_view name) const {
    for (const NamedCall& call : _calls) {
        if (call.Name == name) {
            return &call.Fn;
        }
    }
    return nullptr;
}

// The first match in binding order wins. With one receiver taking int32_t and another of the same
// name taking float, a single Float argument passes over the first and returns the second.
const Operations::Receiver* Operations::FindRpc(std::string_view name,
                                                const ValueArray& args) const {
    for (const Receiver& receiver : _receivers) {
        if (receiver.Name == name && receiver.Matches(args)) {
            return &receiver;
        }
    }
    return nullptr;
}

bool Operations::HasRpc(std::string_view name) const {
    for (const Receiver& receiver : _receivers) {
        if (receiver.Name == name) {
            return true;
        }
    }
    return false;
}

const Operations& Operations::Of(Component& component) {
    // Engine objects live on the main thread only; the table is built once per class.
    static std::unordered_map<std::type_index, std::unique_ptr<Operations>> tables;
    // Keyed by the dynamic type, so a derived class gets its own table. The table lives behind a
    // pointer, so references to it stay valid as the map grows.
    auto& slot = tables[typeid(component)];
    if (!slot) {
        slot = std::make_unique<Operations>();
        component.Bind(*slot);
    }
    return *slot;
}
