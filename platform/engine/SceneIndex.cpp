/*
 * Keeps sorted lists of a scene's objects by tag and of its components by type. Tag lists are
 * updated as objects come, change and go; a type list is made by `Build` on first lookup and then
 * extended by `AddComponent`. `ListsOf` remembers which built lists a class belongs to, so adding
 * a component does not repeat the casts. The lists hold raw pointers, so `Remove` has to run
 * before the objects are deleted.
 */
#include "platform/engine/SceneIndex.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/GameObject.h"

namespace {

bool CreatedBefore(const GameObject* a, const GameObject* b) {
    return a->CreationOrder() < b->CreationOrder();
}

bool EntryBefore(const SceneIndex::Entry& a, const SceneIndex::Entry& b) {
    return a.Object != b.Object ? CreatedBefore(a.Object, b.Object) : a.Slot < b.Slot;
}

}  // namespace

void SceneIndex::AddObject(GameObject& object) {
    TagList(object.Tag()).push_back(&object);
}

void SceneIndex::Retag(GameObject& object, std::string_view oldTag) {
    std::vector<GameObject*>& old = TagList(oldTag);
    std::erase(old, &object);
    std::vector<GameObject*>& tagged = TagList(object.Tag());
    // Works with the tag already changed. Among creation orders 2, 5 and 9, an object with order 6
    // goes between 5 and 9.
    tagged.insert(std::upper_bound(tagged.begin(), tagged.end(), &object, CreatedBefore), &object);
}

void SceneIndex::AddComponent(Component& component) {
    GameObject& object = component.GetGameObject();
    // The component must already be on its object, as its slot is taken to be the last one.
    const Entry entry{&object, object.Components().size() - 1, &component, nullptr};
    for (size_t key : ListsOf(component)) {
        TypeList& list = *_types[key];
        Entry placed = entry;
        // The cast result is stored because a base's address can differ from the component's own
        // when a class has several bases.
        placed.Typed = list.Cast(component);
        list.Entries.insert(
            std::upper_bound(list.Entries.begin(), list.Entries.end(), placed, EntryBefore),
            placed);
    }
}

const std::vector<size_t>& SceneIndex::ListsOf(Component& component) {
    // `typeid` gives the actual class, not `Component`. An empty answer is remembered too, so a
    // class in no list is tested once until the next `Build` or `Clear`.
    auto [found, added] = _listsByClass.try_emplace(std::type_index(typeid(component)));
    if (added) {
        for (size_t key = 0; key < _types.size(); ++key) {
            if (_types[key] != nullptr && _types[key]->Cast(component) != nullptr) {
                found->second.push_back(key);
            }
        }
    }
    return found->second;
}

void SceneIndex::Remove(const std::unordered_set<GameObject*>& gone) {
    for (GameObject* object : gone) {
        // A plain find is used because `TagList` would create a list for a missing tag.
        auto tagged = _tags.find(object->Tag());
        if (tagged != _tags.end()) {
            std::erase(tagged->second, object);
        }
    }
    for (const auto& list : _types) {
        if (list != nullptr) {
            std::erase_if(list->Entries,
                          [&gone](const Entry& entry) { return gone.count(entry.Object) != 0; });
        }
    }
}

void SceneIndex::Clear() {
    _types.clear();
    _listsByClass.clear();
    _tags.clear();
}

const std::vector<GameObject*>& SceneIndex::Tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto found = _tags.find(tag);
    return found != _tags.end() ? found->second : none;
}

void SceneIndex::Build(size_t key, Caster cast, const Objects& objects) {
    if (key >= _types.size()) {
        // With two slots and key 5 the table grows to six, and slots 2 to 4 stay null until their
        // types are looked up.
        _types.resize(key + 1);
    }
    auto list = std::make_unique<TypeList>();
    list->Cast = cast;
    // Objects are given in creation order, so appending yields a sorted list.
    for (const auto& object : objects) {
        const auto& components = object->Components();
        for (size_t slot = 0; slot < components.size(); ++slot) {
            if (void* typed = cast(*components[slot])) {
                list->Entries.push_back({object.get(), slot, components[slot].get(), typed});
            }
        }
    }
    _types[key] = std::move(list);
    // The remembered answers were worked out without this list and would keep new components out
    // of it.
    _listsByClass.clear();
}

std::vector<GameObject*>& SceneIndex::TagList(std::string_view tag) {
    auto found = _tags.find(tag);
    if (found == _tags.end()) {
        found = _tags.emplace(std::string(tag), std::vector<GameObject*>{}).first;
    }
    return found->second;
}
