#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/GameObject.h"

class Component;

// A reference from one scene object to another, set from data by path
// ("Canvas/Results/Leaderboard"). It holds a handle, so it reads as nullptr once the target is
// destroyed. T is GameObject, Transform, or a component type (the first T on the target, found
// once and kept).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: assignable from a pointer

    T* Get() const {
        GameObject* object = GameObject::FromHandle(_object);
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object->GetTransform();
        } else {
            // Components are never taken off a live object and only appended, so the first T
            // once found stays the first T for as long as the handle resolves.
            if (_found == nullptr) {
                _found = object->GetComponent<T>();
            }
            return _found;
        }
    }
    void Set(T* target) {
        _found = nullptr;
        if (target == nullptr) {
            _object = {};
        } else if constexpr (std::is_same_v<T, GameObject>) {
            _object = target->GetHandle();
        } else {
            _object = target->GetGameObject().GetHandle();
        }
    }
    // Points the reference at `object`; false when the object lacks a T.
    bool SetObject(GameObject* object) {
        _found = nullptr;
        _object = object != nullptr ? object->GetHandle() : Handle{};
        return object == nullptr || Get() != nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The path it was set from in data ("" when set by code).
    std::string Path;

private:
    Handle _object;
    // The T found on the object; valid while `_object` resolves.
    mutable T* _found = nullptr;
};

// The name of an object template (assets/templates/<name>.json), checked when data is loaded.
struct TemplateRef {
    std::string Name;
    bool Empty() const { return Name.empty(); }
};
