#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/TypeKeys.h"

class Component;
class GameObject;

// The objects of a scene by tag and its components by type, each list in creation order (the
// order of the objects' creation, then of the components on an object), so that a lookup
// finds what a walk over every object and component would find without the walk. Destroyed,
// inactive and disabled entries stay listed until their object is gone: lookups filter them.
// A type's list is built on its first lookup and kept up to date from then on.
class SceneIndex {
public:
    struct Entry {
        GameObject* Object;
        size_t Slot;  // the component's place on its object
        Component* Source;
        void* Typed;  // Source as the looked-up type
    };
    using Objects = std::vector<std::unique_ptr<GameObject>>;

    // A new object, created after every object listed so far.
    void AddObject(GameObject& object);
    // An object's tag changed from `oldTag` to its current one.
    void Retag(GameObject& object, std::string_view oldTag);
    // A component was appended to its object.
    void AddComponent(Component& component);
    // Forgets objects (and their components) that are about to be deleted.
    void Remove(const std::unordered_set<GameObject*>& gone);
    void Clear();

    // The objects with `tag`, in creation order.
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;
    // The components that are a T, in creation order; `objects` are the scene's objects, read
    // when the list is first built.
    template <class T>
    const std::vector<Entry>& OfType(const Objects& objects) {
        const size_t key = TypeKeys::Of<T>();
        if (key >= _types.size() || _types[key] == nullptr) {
            Build(
                key, [](Component& c) -> void* { return dynamic_cast<T*>(&c); }, objects);
        }
        return _types[key]->Entries;
    }

private:
    using Caster = void* (*)(Component&);
    struct TypeList {
        Caster Cast;
        std::vector<Entry> Entries;
    };
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };

    void Build(size_t key, Caster cast, const Objects& objects);
    std::vector<GameObject*>& TagList(std::string_view tag);
    // The keys of the built lists that a component of `component`'s class belongs to.
    const std::vector<size_t>& ListsOf(Component& component);

    std::vector<std::unique_ptr<TypeList>> _types;  // by type key; null until first looked up
    // Per component class, the lists it belongs to (whether a cast succeeds depends on the
    // class alone); forgotten whenever a list is built.
    std::unordered_map<std::type_index, std::vector<size_t>> _listsByClass;
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> _tags;
};
