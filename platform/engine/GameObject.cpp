/*
 * Keeps an object's tag, layer, activity and components in step with its scene and decides when
 * component hooks run. Activity in the hierarchy is cached per object; SetActive compares it
 * before and after the change, and only a difference walks the components and children. Attach
 * takes a new component through the same wake-up steps when the object is already active and the
 * scene is not loading. Destroy only marks the object for the scene.
 */
#include "platform/engine/GameObject.h"

#include <atomic>
#include <utility>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contract.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace {
std::atomic<uint64_t> layerRevision{0};
}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {
    _handle = HandleTable<GameObject>::Global().Insert(this);
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    _components.clear();
    // Until here the handle still resolves, so component destructors can find the object by it.
    HandleTable<GameObject>::Global().Remove(_handle);
}

App& GameObject::GetApp() const {
    return _scene->GetApp();
}

void GameObject::SetTag(std::string tag) {
    if (tag == _tag) {
        return;
    }
    std::string old = std::exchange(_tag, std::move(tag));
    _scene->_index.Retag(*this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer on \"{}\": layer {} is outside 0..31; the layer stays {}", _name,
                   layer, _layer);
        return;
    }
    _layer = layer;
    layerRevision.fetch_add(1, std::memory_order_relaxed);
}

uint64_t GameObject::LayerRevision() {
    return layerRevision.load(std::memory_order_relaxed);
}

bool GameObject::ComputeActivity() const {
    // The parent first, even when this object is inactive itself: see ForgetActivity.
    const Transform* parent = _transform.Parent();
    // Asking the parent fills its cache too. Were `_activeSelf` tested first, an inactive object
    // could be known under an unknown parent, and ForgetActivity, which stops at an unknown
    // object, would not reach it.
    const bool parentActive = parent == nullptr || parent->GetGameObject().ActiveInHierarchy();
    _activeInHierarchy = _activeSelf && parentActive;
    _activityKnown = true;
    return _activeInHierarchy;
}

void GameObject::ForgetActivity() {
    if (!_activityKnown) {
        return;
    }
    _activityKnown = false;
    for (Transform* child : _transform.Children()) {
        child->GetGameObject().ForgetActivity();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Read before the flag changes. Under an inactive parent both readings are false, so no hook
    // runs.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    ForgetActivity();
    RefreshActivation(wasActive);
}

void GameObject::RefreshActivation(bool wasActive) {
    bool isActive = ActiveInHierarchy();
    if (wasActive == isActive || _scene->Loading()) {
        return;
    }
    if (isActive) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        // The reference survives a hook that adds components: the vector may reallocate, but it
        // holds only pointers.
        Component& c = *_components[i];
        if (!c._awoken) {
            c._awoken = true;
            c.Awake();
        }
        // Awake may have disabled the component, deactivated the object or caused a nested
        // activation, so all three are checked after it.
        if (c._enabled && !c._onEnableCalled && ActiveInHierarchy()) {
            c._onEnableCalled = true;
            c.OnEnable();
            if (!c._started) {
                _scene->QueueStart(c);
            }
        }
    }
    auto children = _transform.Children();
    for (Transform* child : children) {
        // A child switched off by its own flag stays inactive, and so does everything below it.
        if (child->GetGameObject()._activeSelf) {
            child->GetGameObject().Activate();
        }
    }
}

void GameObject::Deactivate() {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        // Pairs each OnDisable with an earlier OnEnable. `_awoken` stays set, so reactivation
        // repeats OnEnable but not Awake.
        if (c._onEnableCalled) {
            c._onEnableCalled = false;
            c.OnDisable();
        }
    }
    auto children = _transform.Children();
    for (Transform* child : children) {
        if (child->GetGameObject()._activeSelf) {
            child->GetGameObject().Deactivate();
        }
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    c._handle = HandleTable<Component>::Global().Insert(&c);
    _components.push_back(std::move(component));
    // A kept null may be wrong now that a component of that type exists.
    _lookups.clear();
    ++_fixedUpdaters;
    ++_updaters;
    _scene->HookObjectsChanged();
    _scene->_index.AddComponent(c);
    if (_destroyed) {
        Contract::Broken("AddComponent on \"{}\" after Destroy; the component never wakes", _name);
        return c;
    }
    if (!_scene->Loading() && ActiveInHierarchy()) {
        c._awoken = true;
        c.Awake();
        if (c._enabled && !c._onEnableCalled && ActiveInHierarchy()) {
            c._onEnableCalled = true;
            c.OnEnable();
            _scene->QueueStart(c);
        }
    }
    return c;
}

void GameObject::Destroy(float delay) {
    double now = GetApp().GetTimeState().Now;
    // A negative delay counts as zero. With Now at 10 and a delay of 2, the mark is for 12 and
    // `_destroyed` is not set here.
    _scene->MarkDestroyed(*this, now + (delay > 0.0f ? delay : 0.0));
    if (delay <= 0.0f) {
        _destroyed = true;  // gone for lookups and routines from now on
    }
}

void GameObject::DontDestroyOnLoad() {
    if (_transform.Parent() != nullptr) {
        Log::Error("DontDestroyOnLoad on \"{}\": only root objects can be kept across loads",
                   _name);
        return;
    }
    _persistent = true;
}

bool GameObject::Persistent() const {
    const Transform* root = &_transform;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // Only the root's flag counts, so a kept object later placed under another parent follows its
    // new root.
    return root->GetGameObject()._persistent;
}
