#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Component;

// Maps the type names used in scene and template data to component factories. Each module
// registers its component classes in one function (RegisterPhysicsComponents, ...), which the
// app's start-up calls; the fields of each class are declared by its own Fields().
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name) {
        Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::type_index type, Factory factory);

    // A new component of the named type, or nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // The factory of the named type, or nullptr for an unknown name; it stays valid.
    const Factory* FactoryOf(std::string_view name) const;
    bool Contains(std::string_view name) const;
    // The registered name of a component's class ("" when unregistered).
    std::string NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::type_index Type;
        Factory Make;
    };
    std::unordered_map<std::string, Entry> _byName;
    std::unordered_map<std::type_index, std::string> _byType;
};
