#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneIndex.h"

class App;

// The objects of one app's world. An app has one Scene; loading a scene by name replaces its
// objects (except those kept with DontDestroyOnLoad). Lookups return objects in creation order,
// which is the "order found" wherever the game searches by type or tag.
class Scene {
public:
    explicit Scene(App& app) : _app(&app) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    App& GetApp() const { return *_app; }
    // The name of the loaded scene ("" before the first load).
    const std::string& Name() const { return _name; }

    // Creates an empty active object, optionally as a child of `parent`.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // The first active-and-enabled component of type T, in creation order; with
    // `includeInactive`, also disabled components and inactive objects.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents<T>(includeInactive, [&found](T* c) {
            found = c;
            return false;
        });
        return found;
    }
    // Every such component, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        found.reserve(_index.OfType<T>(_objects).size());
        VisitComponents<T>(includeInactive, [&found](T* c) {
            found.push_back(c);
            return true;
        });
        return found;
    }
    // Calls `visit(T*)` with each component FindObjectsOfType would list, in the same order,
    // until it returns false, without building the list; `visit` must not create or destroy
    // objects or components.
    template <class T, class Visit>
    void ForEachOfType(Visit visit) const {
        VisitComponents<T>(false, visit);
    }
    // Active objects with that tag, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Calls `visit(GameObject&)` with each object FindGameObjectsWithTag would list, in the same
    // order, without building the list; `visit` must not create, retag or destroy objects.
    template <class Visit>
    void ForEachWithTag(std::string_view tag, Visit visit) const {
        for (GameObject* object : _index.Tagged(tag)) {
            if (Findable(*object)) {
                visit(*object);
            }
        }
    }
    // The first active object with that tag, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    // The object at a path of names from a root object ("Canvas/Results/Leaderboard"),
    // inactive objects included; nullptr when there is none.
    GameObject* Find(std::string_view path) const;

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

    // --- Driven by the App's frame; not for game code. ---

    // While loading, new components wait; FinishLoading awakes and enables them all in order.
    void BeginLoading(std::string name);
    void FinishLoading() { EndBatch(); }
    // A batch of objects built from data (a template instance): their components are awoken
    // and enabled together by EndBatch, after every field is set. Batches nest.
    void BeginBatch();
    void EndBatch();
    bool Loading() const { return _batchDepth > 0; }
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    // Destroys objects marked for destruction whose delay is over at scaled time `now`.
    void FlushDestroyed(double now);
    // Destroys every object not kept across loads.
    void UnloadNonPersistent();
    // Destroys everything (app shutdown).
    void UnloadAll();

private:
    // Whether the tag lookups report the object.
    static bool Findable(const GameObject& object) {
        return !object.IsDestroyed() && object.ActiveInHierarchy();
    }
    // Calls `visit` with each matching component in creation order until it returns false.
    template <class T, class Visit>
    void VisitComponents(bool includeInactive, Visit visit) const {
        for (const SceneIndex::Entry& entry : _index.OfType<T>(_objects)) {
            if (entry.Object->IsDestroyed() ||
                (!includeInactive &&
                 (!entry.Source->Enabled() || !entry.Object->ActiveInHierarchy()))) {
                continue;
            }
            if (!visit(static_cast<T*>(entry.Typed))) {
                return;
            }
        }
    }
    // The objects a hook may still run on (some component not yet known to skip it), in
    // creation order. A component added makes it stale, an object removed too; a pass
    // rebuilds a stale list before it starts.
    struct HookList {
        std::vector<GameObject*> Objects;
        bool Valid = false;
    };
    template <bool Component::*Skipped, int GameObject::*Runners, void (Component::*Hook)(),
              HookList Scene::*List>
    void RunHook();
    void HookObjectsChanged() { _fixedUpdateObjects.Valid = _updateObjects.Valid = false; }

    friend class Component;
    friend class GameObject;
    void MarkDestroyed(GameObject& object, double due);
    void DestroyNow(GameObject& object);
    void QueueStart(Component& component) { _pendingStarts.push_back(component.GetHandle()); }

    App* _app;
    std::string _name;
    int _batchDepth = 0;
    size_t _batchStart = 0;
    uint64_t _createdObjects = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    HookList _fixedUpdateObjects;
    HookList _updateObjects;
    uint64_t _removals = 0;  // objects removed so far: a pass stops when one goes under it
    // Lookups by type and tag; built lazily by const lookups, hence mutable.
    mutable SceneIndex _index;
    std::vector<Handle> _pendingStarts;
    struct PendingDestroy {
        Handle Object;
        double Due = 0.0;
    };
    std::vector<PendingDestroy> _pendingDestroys;
};
