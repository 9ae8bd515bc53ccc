#include "platform/engine/Scene.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/engine/Log.h"

Scene::~Scene() {
    // Hooks have run in UnloadAll (driven by App); here only memory is released, children
    // before parents do not matter since objects do not own each other.
    _index.Clear();
    _objects.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *_objects.back();
    // The number must be set before the object enters the index, which sorts by it and appends new
    // objects without looking for a place.
    object._creationOrder = ++_createdObjects;
    _index.AddObject(object);
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    const std::vector<GameObject*>& tagged = _index.Tagged(tag);
    std::vector<GameObject*> found;
    // The result is a copy, so the caller may create, retag or destroy objects while walking it.
    found.reserve(tagged.size());
    std::copy_if(tagged.begin(), tagged.end(), std::back_inserter(found),
                 [](const GameObject* object) { return Findable(*object); });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    const std::vector<GameObject*>& tagged = _index.Tagged(tag);
    auto found = std::find_if(tagged.begin(), tagged.end(),
                              [](const GameObject* object) { return Findable(*object); });
    return found != tagged.end() ? *found : nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    // "Canvas/Results" splits into the root name "Canvas" and the rest "Results". Without a slash,
    // `find` gives `npos` and `substr` keeps the whole path as the root name. If several roots
    // share the name, the search goes on to the next when the rest is not found below one.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& object : _objects) {
        if (object->GetTransform().Parent() != nullptr || object->IsDestroyed() ||
            object->Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return object.get();
        }
        if (Transform* found = object->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

void Scene::BeginLoading(std::string name) {
    _name = std::move(name);
    BeginBatch();
}

void Scene::BeginBatch() {
    // Only the outermost batch records where its objects begin; a nested one lies within that
    // range and is woken with it.
    if (_batchDepth++ == 0) {
        _batchStart = _objects.size();
    }
}

void Scene::EndBatch() {
    // A call without an open batch does nothing. With two open, the first call lowers the depth to
    // 1 and returns, and the second does the waking.
    if (_batchDepth == 0 || --_batchDepth > 0) {
        return;
    }
    // Index loop: Awake may create objects, which are then awoken by their own AddComponent.
    size_t count = _objects.size();
    // Objects may have been removed during the batch, so the start is capped at the current size.
    for (size_t i = std::min(_batchStart, count); i < count; ++i) {
        GameObject& object = *_objects[i];
        if (object.ActiveInHierarchy() && !object.IsDestroyed()) {
            // Each component gets `Awake` and then `OnEnable` before the next one is handled. The
            // size is read again on each turn, so components added by a hook are covered too.
            for (size_t j = 0; j < object.Components().size(); ++j) {
                Component& c = *object.Components()[j];
                if (!c._awoken) {
                    // The flag is set before the call so that anything the hook triggers sees the
                    // component as already awoken.
                    c._awoken = true;
                    c.Awake();
                }
                // `Awake` may have disabled the component or deactivated the object, so both are
                // checked again. A disabled component is awoken but gets neither `OnEnable` nor a
                // queued start.
                if (c._enabled && !c._onEnableCalled && object.ActiveInHierarchy()) {
                    c._onEnableCalled = true;
                    c.OnEnable();
                    QueueStart(c);
                }
            }
        }
    }
}

void Scene::RunStarts() {
    // Starts may create further components; they start in this same pass.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        // The queue holds handles because a component can be deleted before its turn. `_started`
        // makes a handle queued twice start once, and a component that is inactive or disabled now
        // leaves the queue unstarted.
        Component* c = HandleTable<Component>::Global().Get(_pendingStarts[i]);
        if (c != nullptr && !c->_started && c->IsActiveAndEnabled()) {
            c->_started = true;
            c->Start();
        }
    }
    _pendingStarts.clear();
}

void Scene::RunFixedUpdate() {
    RunHook<&Component::_skipFixedUpdate, &GameObject::_fixedUpdaters, &Component::FixedUpdate,
            &Scene::_fixedUpdateObjects>();
}

void Scene::RunUpdate() {
    RunHook<&Component::_skipUpdate, &GameObject::_updaters, &Component::Update,
            &Scene::_updateObjects>();
}

// The hook is a template argument, so each loop calls its hook directly (this loop is the
// engine's hottest). Objects none of whose components can run the hook are passed over.
template <bool Component::*Skipped, int GameObject::*Runners, void (Component::*Hook)(),
          Scene::HookList Scene::*List>
void Scene::RunHook() {
    HookList& list = this->*List;
    if (!list.Valid) {
        list.Objects.clear();
        for (const auto& object : _objects) {
            if ((*object).*Runners != 0) {
                list.Objects.push_back(object.get());
            }
        }
        list.Valid = true;
    }
    // Objects created by a hook are not in the list: they wait for the next frame. Components
    // added to an object run in this pass (index loop). An object removed at once (not a
    // deferred Destroy) may be one still to come, so the pass ends there.
    const uint64_t removals = _removals;
    const std::vector<GameObject*>& objects = list.Objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& object = *objects[i];
        if (object.*Runners == 0 || object.IsDestroyed() || !object.ActiveInHierarchy()) {
            continue;
        }
        for (size_t j = 0; j < object.Components().size(); ++j) {
            Component& c = *object.Components()[j];
            if (!(c.*Skipped) && c._started && c._enabled && c._onEnableCalled) {
                (c.*Hook)();
                if (_removals != removals) {
                    return;
                }
                if (c.*Skipped) {
                    --(object.*Runners);  // the hook is not overridden: never called again
                }
            }
        }
    }
}

void Scene::MarkDestroyed(GameObject& object, double due) {
    if (object._destroyed) {
        return;
    }
    // The object stays usable until the flush. It may be queued more than once: after the earliest
    // entry destroys it, the others no longer resolve and are dropped.
    _pendingDestroys.push_back({object.GetHandle(), due});
}

void Scene::FlushDestroyed(double now) {
    std::vector<Handle> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& pending : _pendingDestroys) {
        GameObject* object = GameObject::FromHandle(pending.Object);
        if (object == nullptr) {
            continue;
        }
        if (pending.Due <= now) {
            due.push_back(pending.Object);
        } else {
            later.push_back(pending);
        }
    }
    // The list is replaced before anything is destroyed, because `OnDisable` and `OnDestroy` may
    // mark more objects. Those are added to the new list and wait for the next flush.
    _pendingDestroys = std::move(later);
    for (Handle handle : due) {
        // An earlier destroy in this loop may have taken it with its parent.
        if (GameObject* object = GameObject::FromHandle(handle)) {
            DestroyNow(*object);
        }
    }
}

void Scene::DestroyNow(GameObject& root) {
    // The object and its descendants, parents first.
    std::vector<GameObject*> doomed{&root};
    for (size_t i = 0; i < doomed.size(); ++i) {
        for (Transform* child : doomed[i]->GetTransform().Children()) {
            doomed.push_back(&child->GetGameObject());
        }
    }
    for (GameObject* object : doomed) {
        for (size_t j = 0; j < object->Components().size(); ++j) {
            Component& c = *object->Components()[j];
            if (c._onEnableCalled) {
                c._onEnableCalled = false;
                c.OnDisable();
            }
        }
        object->_destroyed = true;
    }
    for (GameObject* object : doomed) {
        for (size_t j = 0; j < object->Components().size(); ++j) {
            Component& c = *object->Components()[j];
            if (c._awoken) {
                c.OnDestroy();
            }
        }
    }
    if (Transform* parent = root.GetTransform().Parent()) {
        std::erase(parent->_children, &root.GetTransform());
    }
    std::unordered_set<GameObject*> gone(doomed.begin(), doomed.end());
    _index.Remove(gone);
    std::erase_if(_objects, [&](const auto& object) { return gone.count(object.get()) != 0; });
    ++_removals;
    HookObjectsChanged();
}

void Scene::UnloadNonPersistent() {
    // Roots are collected first because `DestroyNow` erases from `_objects`. Persistence is read
    // from the root alone; children share its fate.
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (object->GetTransform().Parent() == nullptr && !object->Persistent()) {
            roots.push_back(object.get());
        }
    }
    for (GameObject* root : roots) {
        DestroyNow(*root);
    }
    _pendingStarts.clear();
    std::erase_if(_pendingDestroys, [](const PendingDestroy& p) {
        return GameObject::FromHandle(p.Object) == nullptr;
    });
}

void Scene::UnloadAll() {
    // The search starts over after each root, since destroying one removes its descendants and
    // hooks may add objects.
    while (!_objects.empty()) {
        GameObject* root = nullptr;
        for (const auto& object : _objects) {
            if (object->GetTransform().Parent() == nullptr) {
                root = object.get();
                break;
            }
        }
        if (root == nullptr) {
            break;
        }
        DestroyNow(*root);
    }
    _index.Clear();
    _objects.clear();
    _pendingStarts.clear();
    _pendingDestroys.clear();
}
