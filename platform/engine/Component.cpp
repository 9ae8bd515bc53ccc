/*
 * Links a component to its object, scene and app, and runs its enable callbacks, delayed calls and
 * routines. Calls and routines go to the app's Invoker and RoutineScheduler under this component's
 * handle, by which CancelInvoke and StopAllRoutines later find them. The app is reached through
 * _gameObject, so that must be set first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"

Component::~Component() {
    HandleTable<Component>::Global().Remove(_handle);
}

// Reached when a subclass has no override, which the flag records; an override that calls this
// version sets it too.
void Component::FixedUpdate() {
    _skipFixedUpdate = true;
}

void Component::Update() {
    _skipUpdate = true;
}

void Component::Bind(Operations&) {}

void Component::Fields(FieldVisitor&) {}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}

App& Component::GetApp() const {
    return _gameObject->GetApp();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy() && !_gameObject->IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Before awakening or under an inactive object only the flag changes; no callback runs from
    // here.
    if (!_awoken || !_gameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled && !_onEnableCalled) {
        // Set before the callback, so a SetEnabled(false) inside OnEnable still gets its
        // OnDisable.
        _onEnableCalled = true;
        OnEnable();
        // Once started, enabling again queues no second start.
        if (!_started) {
            GetScene().QueueStart(*this);
        }
    } else if (!enabled && _onEnableCalled) {
        _onEnableCalled = false;
        OnDisable();
    }
}

void Component::Invoke(std::string_view operation, float delay) {
    if (Operations::Of(*this).FindCall(operation) == nullptr) {
        Contract::Broken(
            "Invoke: no operation \"{}\" is bound on this component; bind it in Bind()", operation);
        return;
    }
    App& app = GetApp();
    // The time is absolute on the scaled clock: delay 2 at Now 10 is due at 12. Rate 0 means a
    // single call.
    app.GetInvoker().Schedule(_handle, operation, app.GetTimeState().Now + delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    if (Operations::Of(*this).FindCall(operation) == nullptr) {
        Contract::Broken("InvokeRepeating: no operation \"{}\" is bound on this component",
                         operation);
        return;
    }
    // A rate of 0 is what Invoke passes for a single call, so it cannot stand for a repeat.
    if (rate <= 0.0f) {
        Log::Error("InvokeRepeating \"{}\": the rate must be positive, got {}", operation, rate);
        return;
    }
    App& app = GetApp();
    app.GetInvoker().Schedule(_handle, operation, app.GetTimeState().Now + delay, rate);
}

void Component::CancelInvoke(std::string_view operation) {
    // An empty name would reach Cancel as the request for all operations that CancelInvoke()
    // makes.
    if (operation.empty()) {
        return;
    }
    GetApp().GetInvoker().Cancel(_handle, operation);
}

void Component::CancelInvoke() {
    GetApp().GetInvoker().Cancel(_handle, {});
}

bool Component::IsInvoking(std::string_view operation) const {
    return GetApp().GetInvoker().IsPending(_handle, operation);
}

RoutineId Component::StartRoutine(Routine routine) {
    // The object's active state decides; a disabled component on an active object may still start
    // one. A refusal returns id 0.
    if (!_gameObject->ActiveInHierarchy()) {
        Log::Error("StartRoutine on an inactive object \"{}\" is ignored", _gameObject->Name());
        return 0;
    }
    return GetApp().GetRoutines().Start(_handle, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetApp().GetRoutines().Stop(id);
}

void Component::StopAllRoutines() {
    GetApp().GetRoutines().StopAll(_handle);
}
