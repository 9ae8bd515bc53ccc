#pragma once

#include <string_view>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

class App;
class FieldVisitor;
class GameObject;
class Operations;
class Scene;
class Transform;

// A behaviour attached to a GameObject. Subclasses override the hooks they need.
//
// Lifecycle, per component, in this order:
// - Awake: once, when the component first exists on an object that is active in the hierarchy
//   (for a scene loaded from data: after every object and field of the scene is in place).
// - OnEnable: each time the component becomes enabled while its object is active in the
//   hierarchy; right after Awake the first time.
// - Start: once, before the component's first FixedUpdate or Update, on the first frame in which
//   it is enabled and active.
// - FixedUpdate: every physics step (0.02 s of scaled time), before the physics world steps.
// - Update: once per frame, after the frame's physics steps.
// - OnDisable: when the component stops being enabled and active (disabled, object deactivated,
//   or before OnDestroy).
// - OnDestroy: once, at the end of the frame in which the component's object was destroyed, or
//   when the scene is unloaded. Only components that were awoken get OnDestroy.
// Within one phase, components run in the order of their objects' creation, then in the order
// in which they were added to the object. Delayed calls and timed routines run after Update.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Declares the operations reachable by name (delayed calls, remote-call receivers).
    virtual void Bind(Operations& ops);
    // Declares the fields that scene and template data may set, once per class.
    virtual void Fields(FieldVisitor& fields);

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    App& GetApp() const;
    Handle GetHandle() const { return _handle; }

    bool Enabled() const { return _enabled; }
    // Enables or disables the component, running OnEnable or OnDisable where that applies.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Calls the operation bound as `operation` after `delay` seconds of scaled time. An unknown
    // name is a logged error and schedules nothing.
    void Invoke(std::string_view operation, float delay);
    // Calls it after `delay` seconds, then every `rate` seconds until cancelled.
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    // Cancels every pending call of that operation on this component.
    void CancelInvoke(std::string_view operation);
    // Cancels every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Starts a timed routine owned by this component: it runs at once up to its first wait and
    // stops for good when the component or its object is destroyed, or the object deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // True once Update/FixedUpdate were found not to be overridden (the engine skips them).
    bool SkipsUpdate() const { return _skipUpdate; }
    bool SkipsFixedUpdate() const { return _skipFixedUpdate; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    Handle _handle;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _skipUpdate = false;
    bool _skipFixedUpdate = false;
};

// GameObject completes Component's templates; either header may be included first.
#include "platform/engine/GameObject.h"
