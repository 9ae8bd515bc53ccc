/*
 * Runs a controller's state machine and reports which clip is playing and how far it has got.
 * Update feeds the frame time to Advance, which moves the normalised time, asks NextTransition for
 * a transition, consumes its triggers and enters the target state. The current state is kept by
 * name and looked up in the controller on each use, so no pointer into the controller outlives a
 * call. Names that do not resolve are logged when the controller is set and skipped while it runs.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

// The old state is cleared first, so a controller without states leaves the name empty and Advance
// then does nothing. The entry state is looked up after the move because it points into
// _controller.
void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    _controller.Validate(GetGameObject().Name());
    _state.clear();
    _normalizedTime = 0.0f;
    if (const AnimatorState* entry = _controller.EntryState()) {
        Enter(*entry);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    auto it = _integers.find(name);
    if (it == _integers.end()) {
        _integers.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    auto it = _integers.find(name);
    return it == _integers.end() ? 0 : it->second;
}

void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger that is already set changes nothing, so two calls before a transition
    // still cause only one.
    _triggers.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = _triggers.find(name);
    if (it != _triggers.end()) {
        _triggers.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return _triggers.find(name) != _triggers.end();
}

void Animator::Play(std::string_view state) {
    const AnimatorState* target = _controller.FindState(state);
    if (target == nullptr) {
        Log::Error("Animator of \"{}\": Play(\"{}\") names no state; add it to the controller",
                   GetGameObject().Name(), state);
        return;
    }
    Enter(*target);
}

std::string Animator::CurrentClip() const {
    const AnimatorState* state = _controller.FindState(_state);
    return state == nullptr ? std::string() : _override.Map(state->Clip);
}

void Animator::Advance(float dt) {
    const AnimatorState* current = _controller.FindState(_state);
    if (current == nullptr) {
        return;
    }
    // With a Length of 0.5, a dt of 0.1 adds 0.2. A Length that is not positive counts as finished
    // at once, which also avoids dividing by zero.
    _normalizedTime = current->Length > 0.0f ? _normalizedTime + dt / current->Length : 1.0f;
    if (!current->Loop) {
        _normalizedTime = std::min(_normalizedTime, 1.0f);
    }
    const AnimatorTransition* transition = NextTransition(*current);
    if (transition == nullptr) {
        return;
    }
    // Only the triggers of the transition taken are consumed; others stay set for a later Advance.
    for (const AnimatorCondition& condition : transition->Conditions) {
        if (condition.Mode == AnimatorConditionMode::Trigger) {
            ResetTrigger(condition.Parameter);
        }
    }
    // NextTransition returns only transitions whose target exists, so the lookup cannot be null.
    // Time past the end is dropped: leaving at 1.1 still starts the next state at 0.
    Enter(*_controller.FindState(transition->To));
}

const AnimatorTransition* Animator::NextTransition(const AnimatorState& current) const {
    for (const AnimatorTransition& transition : _controller.Transitions) {
        bool fromAny = transition.From.empty();
        if (!fromAny && transition.From != current.Name) {
            continue;
        }
        if (_controller.FindState(transition.To) == nullptr) {
            continue;
        }
        // From any state, re-entering the current state takes a trigger; otherwise a held
        // parameter would restart the state every frame.
        bool byTrigger = std::any_of(
            transition.Conditions.begin(), transition.Conditions.end(),
            [](const AnimatorCondition& c) { return c.Mode == AnimatorConditionMode::Trigger; });
        if (fromAny && transition.To == current.Name && !byTrigger) {
            continue;
        }
        // Looping time is not wrapped, so an ExitTime of 1.5 waits for the middle of the second
        // loop and stays met from then on. A state that does not loop stops at 1 and never reaches
        // a larger ExitTime.
        if (transition.HasExitTime && _normalizedTime < transition.ExitTime) {
            continue;
        }
        // An empty condition list counts as met, so such a transition depends on its exit time
        // alone, or is taken at the next Advance if it has none.
        if (std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                        [this](const AnimatorCondition& c) { return Holds(c); })) {
            return &transition;
        }
    }
    return nullptr;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    // Integers and triggers are stored apart, so one name can serve as both. An integer never set
    // reads 0, so Equals with Threshold 0 holds from the start.
    int value = GetInteger(condition.Parameter);
    switch (condition.Mode) {
        case AnimatorConditionMode::Trigger:
            return IsTriggerSet(condition.Parameter);
        case AnimatorConditionMode::Equals:
            return value == condition.Threshold;
        case AnimatorConditionMode::NotEqual:
            return value != condition.Threshold;
        case AnimatorConditionMode::Greater:
            return value > condition.Threshold;
        case AnimatorConditionMode::Less:
            return value < condition.Threshold;
    }
    return false;  // a mode from bad data never holds
}

void Animator::Enter(const AnimatorState& state) {
    _state = state.Name;
    _normalizedTime = 0.0f;
}

void Animator::Awake() {
    // The controller may have come from data; validate it and enter its entry state.
    if (_state.empty()) {
        // A state entered before Awake, by SetController or Play, is kept. The by-value parameter
        // takes the controller out before it is moved back, so this is no self-move.
        SetController(std::move(_controller));
    }
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

void Animator::Fields(FieldVisitor& fields) {
    fields("_controller", _controller);
    fields("_override", _override);
}
