/*
 * Runs a state machine over a controller held as data. SetController resolves the transitions and
 * enters the entry state; Awake sends a controller that came in through Fields down the same path.
 * From then on Update feeds the frame's time to Advance, which moves the normalised time, asks
 * NextTransition for a transition to take, clears the triggers it used and enters its target. The
 * setters only write parameter slots, so they affect the state no sooner than the next Advance,
 * while Play switches at once.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    // The result is not used: a controller with unresolved names is still taken, and Resolve marks
    // those in its transitions NoState.
    _controller.Validate(GetGameObject().Name());
    Resolve();
    // Drops the old index, which may lie past the end of the new States. If there is no entry
    // state, Advance then returns at once.
    _state = NoState;
    _normalizedTime = 0.0f;
    if (const AnimatorState* entry = _controller.EntryState()) {
        Enter(StateIndex(entry->Name));
    }
}

void Animator::Resolve() {
    _transitions.clear();
    _transitions.reserve(_controller.Transitions.size());
    for (const AnimatorTransition& source : _controller.Transitions) {
        Transition& transition = _transitions.emplace_back();
        // A From that names no state becomes NoState, not AnyState, so a misspelt name gives a
        // transition that never fires instead of one that fires everywhere.
        transition.From = source.From.empty() ? AnyState : StateIndex(source.From);
        transition.To = StateIndex(source.To);
        transition.HasExitTime = source.HasExitTime;
        transition.ExitTime = source.ExitTime;
        for (const AnimatorCondition& condition : source.Conditions) {
            transition.Conditions.push_back(
                {Intern(condition.Parameter), condition.Mode, condition.Threshold});
            transition.ByTrigger =
                transition.ByTrigger || condition.Mode == AnimatorConditionMode::Trigger;
        }
    }
}

int Animator::StateIndex(std::string_view name) const {
    const AnimatorState* state = _controller.FindState(name);
    return state == nullptr ? NoState : static_cast<int>(state - _controller.States.data());
}

// Slots are appended and never removed or reordered, which keeps stored indices and keys valid as
// the vector grows. Pointers from Find or Slot do not survive that growth.
int Animator::Intern(std::string_view name) {
    if (const Parameter* known = Find(name)) {
        return static_cast<int>(known - _parameters.data());
    }
    _parameters.push_back({std::string(name), 0, false});
    return static_cast<int>(_parameters.size() - 1);
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.Name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
    _parameters[static_cast<size_t>(Intern(name))].Integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* parameter = Find(name);
    return parameter == nullptr ? 0 : parameter->Integer;
}

void Animator::SetTrigger(std::string_view name) {
    _parameters[static_cast<size_t>(Intern(name))].Trigger = true;
}

Animator::Parameter* Animator::Slot(AnimatorKey key) {
    // as_const selects the const overload; without it this would call itself forever.
    return const_cast<Parameter*>(std::as_const(*this).Slot(key));
}

const Animator::Parameter* Animator::Slot(AnimatorKey key) const {
    // A negative key turns into a huge size_t, so the one bounds check rejects it too.
    const auto slot = static_cast<size_t>(key);
    if (slot >= _parameters.size()) {
        Log::Error(
            "Animator of \"{}\": parameter key {} was not made by this animator; take it "
            "from its KeyOf",
            GetGameObject().Name(), slot);
        return nullptr;
    }
    return &_parameters[slot];
}

void Animator::SetInteger(AnimatorKey key, int value) {
    if (Parameter* parameter = Slot(key)) {
        parameter->Integer = value;
    }
}

int Animator::GetInteger(AnimatorKey key) const {
    const Parameter* parameter = Slot(key);
    return parameter == nullptr ? 0 : parameter->Integer;
}

void Animator::SetTrigger(AnimatorKey key) {
    if (Parameter* parameter = Slot(key)) {
        parameter->Trigger = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const Parameter* parameter = Find(name)) {
        _parameters[static_cast<size_t>(parameter - _parameters.data())].Trigger = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = Find(name);
    return parameter != nullptr && parameter->Trigger;
}

void Animator::Play(std::string_view state) {
    const int target = StateIndex(state);
    if (target == NoState) {
        Log::Error("Animator of \"{}\": Play(\"{}\") names no state; add it to the controller",
                   GetGameObject().Name(), state);
        return;
    }
    Enter(target);
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return _state >= 0 ? _controller.States[static_cast<size_t>(_state)].Name : none;
}

std::string Animator::CurrentClip() const {
    // Mapped on each call, so a changed override shows without re-entering the state.
    return _state < 0 ? std::string()
                      : _override.Map(_controller.States[static_cast<size_t>(_state)].Clip);
}

void Animator::Advance(float dt) {
    if (_state < 0) {
        return;
    }
    const AnimatorState& current = _controller.States[static_cast<size_t>(_state)];
    // With Length 2 and dt 0.5 the time grows by 0.25 a call, so a looping state meets an ExitTime
    // of 1.5 after 3 seconds. A Length of 0 or less counts as finished at once, which also avoids
    // the division.
    _normalizedTime = current.Length > 0.0f ? _normalizedTime + dt / current.Length : 1.0f;
    if (!current.Loop) {
        _normalizedTime = std::min(_normalizedTime, 1.0f);
    }
    const Transition* transition = NextTransition();
    if (transition == nullptr) {
        return;
    }
    // Only the taken transition's triggers are cleared; other set triggers wait for a later frame.
    for (const Condition& condition : transition->Conditions) {
        if (condition.Mode == AnimatorConditionMode::Trigger) {
            _parameters[static_cast<size_t>(condition.Parameter)].Trigger = false;
        }
    }
    // Time past the exit point is not carried over: the new state starts at 0.
    Enter(transition->To);
}

const Animator::Transition* Animator::NextTransition() const {
    for (const Transition& transition : _transitions) {
        const bool fromAny = transition.From == AnyState;
        if ((!fromAny && transition.From != _state) || transition.To == NoState) {
            continue;
        }
        // From any state, re-entering the current state takes a trigger; otherwise a held
        // parameter would restart the state every frame.
        if (fromAny && transition.To == _state && !transition.ByTrigger) {
            continue;
        }
        if (transition.HasExitTime && _normalizedTime < transition.ExitTime) {
            continue;
        }
        // all_of is true for an empty list, so a transition with neither conditions nor an exit
        // time fires as soon as it is reached.
        if (std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                        [this](const Condition& c) { return Holds(c); })) {
            return &transition;
        }
    }
    return nullptr;
}

bool Animator::Holds(const Condition& condition) const {
    const Parameter& parameter = _parameters[static_cast<size_t>(condition.Parameter)];
    const int value = parameter.Integer;
    switch (condition.Mode) {
        case AnimatorConditionMode::Trigger:
            return parameter.Trigger;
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

void Animator::Enter(int state) {
    _state = state;
    _normalizedTime = 0.0f;
}

void Animator::Awake() {
    // The controller may have come from data; validate it and enter its entry state.
    if (CurrentState().empty()) {
        // Skipped when SetController already entered a state, so that state is not restarted. The
        // move fills the by-value parameter first, so _controller is never move-assigned from
        // itself.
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
