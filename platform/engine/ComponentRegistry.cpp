/*
 * Keeps two maps in step: one from type name to factory, the other from class back to name.
 * Creation and lookup by name go through the first, and naming a live component goes through the
 * second.
 */
#include "platform/engine/ComponentRegistry.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Contract.h"

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    auto existing = _byName.find(name);
    if (existing != _byName.end()) {
        // The same name with the same class is accepted silently. In both cases the first entry
        // stays, even when a broken contract does not stop the process.
        if (existing->second.Type != type) {
            Contract::Broken("Component type name \"{}\" is registered twice for different classes",
                             name);
        }
        return;
    }
    // This copy of the name must come before the move below. A class added under a second name
    // keeps its first one here, though both names create it.
    _byType.emplace(type, name);
    _byName.emplace(std::move(name), Entry{type, std::move(factory)});
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Factory* make = FactoryOf(name);
    return make == nullptr ? nullptr : (*make)();
}

const ComponentRegistry::Factory* ComponentRegistry::FactoryOf(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : &it->second.Make;
}

bool ComponentRegistry::Contains(std::string_view name) const {
    return _byName.count(std::string(name)) != 0;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    // Looks up the object's dynamic class, so a Component reference finds its subclass.
    auto it = _byType.find(typeid(component));
    return it == _byType.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _byName) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
