#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeKeys.h"

class App;
class Scene;

// An object of a scene: name, tag, layer, active flag, a Transform and components. Objects are
// created and owned by their Scene; destruction is deferred to the end of the frame. Components
// stay on their object, in the order they were added, until the object is deleted.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Physics layer, 0..31. Other values are refused with a logged error.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Moves whenever any object's layer changes (for caches of what layer filters let through).
    static uint64_t LayerRevision();

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every parent active (kept until this object's or a parent's activity or
    // parent changes).
    bool ActiveInHierarchy() const {
        return _activityKnown ? _activeInHierarchy : ComputeActivity();
    }
    // Activates or deactivates the object; components of objects that become active or inactive
    // in the hierarchy get Awake/OnEnable or OnDisable.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    App& GetApp() const;
    Handle GetHandle() const { return _handle; }
    // The object's place in its scene's creation order (later objects have larger numbers).
    uint64_t CreationOrder() const { return _creationOrder; }

    // Adds a component of type T, built from `args`. On an active object of a running scene it
    // is awoken and enabled at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        return Attach(std::move(component));
    }

    // The first component of type T (or derived from it), or nullptr. The answer is kept per
    // type until a component is added.
    template <class T>
    T* GetComponent() const {
        const size_t key = TypeKeys::Of<T>();
        for (const Lookup& lookup : _lookups) {
            if (lookup.Key == key) {
                return static_cast<T*>(lookup.Found);
            }
        }
        T* found = nullptr;
        for (const auto& component : _components) {
            if ((found = dynamic_cast<T*>(component.get())) != nullptr) {
                break;
            }
        }
        _lookups.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The first T on this object or a descendant (depth first); inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : _transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    // The first T on this object or a parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr;
             object = object->_transform.Parent() ? &object->_transform.Parent()->GetGameObject()
                                                  : nullptr) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Destroys the object and its children at the end of this frame (or after `delay` seconds).
    void Destroy(float delay = 0.0f);
    // Marked for destruction at the end of this frame.
    bool IsDestroyed() const { return _destroyed; }
    // Keeps the object (and its children) alive across scene loads.
    void DontDestroyOnLoad();
    bool Persistent() const;

    // The object behind a handle, or nullptr once it is gone.
    static GameObject* FromHandle(Handle handle) {
        return HandleTable<GameObject>::Global().Get(handle);
    }

private:
    // Works out and keeps ActiveInHierarchy.
    bool ComputeActivity() const;
    friend class Scene;
    friend class Transform;

    Component& Attach(std::unique_ptr<Component> component);
    // Brings components up to date with the object's activity in the hierarchy.
    void RefreshActivation(bool wasActive);
    // Drops the kept activity of this object and its children. An object's activity is kept
    // only while its parent's is, so a change that finds it dropped stops there.
    void ForgetActivity();
    void Activate();
    void Deactivate();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    mutable bool _activityKnown = false;
    mutable bool _activeInHierarchy = false;
    bool _destroyed = false;
    bool _persistent = false;
    // Components that may still run FixedUpdate / Update (not yet found not to override it).
    int _fixedUpdaters = 0;
    int _updaters = 0;
    Handle _handle;
    uint64_t _creationOrder = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    struct Lookup {
        size_t Key;
        void* Found;  // the first component of the type, as that type, or null
    };
    mutable std::vector<Lookup> _lookups;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
