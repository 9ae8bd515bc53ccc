#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/AnimatorOverride.h"

// Plays the states of a controller: integer parameters and triggers drive its transitions,
// Play jumps to a state, and an override set swaps clips for a skin. Every Update it advances
// the current state by the frame's scaled time, then takes at most one transition (the first in
// the controller's order whose conditions hold). A trigger stays set until a transition
// consumes it or it is reset. A looping state's normalised time keeps growing (1.5 is half way
// through the second loop); a state that does not loop holds at 1.
// Parameter names are interned per animator and the controller's names resolve to indices when
// it is set, so a frame compares no strings; callers that set a parameter every frame keep its
// key (KeyOf) and pass that instead of the name.
enum class AnimatorKey : int {};

class Animator : public Component {
public:
    // Replaces the controller and enters its entry state from the start; parameters are kept.
    void SetController(AnimatorController controller);
    const AnimatorController& Controller() const { return _controller; }
    // Plays the override's clips in place of the controller's from now on.
    void SetOverride(AnimatorOverride clips) { _override = std::move(clips); }
    void ClearOverride() { _override = {}; }
    const AnimatorOverride& Override() const { return _override; }

    // Integer parameters read 0 until set.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    // The interned key of a parameter of this animator, valid for the animator's life (across
    // controllers); a key of another animator is a logged error and changes nothing.
    AnimatorKey KeyOf(std::string_view name) { return AnimatorKey{Intern(name)}; }
    void SetInteger(AnimatorKey key, int value);
    int GetInteger(AnimatorKey key) const;
    void SetTrigger(AnimatorKey key);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters `state` from its start; an unknown state is a logged error and changes nothing.
    void Play(std::string_view state);
    // The current state's name ("" for a controller without states).
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    float NormalizedTime() const { return _normalizedTime; }
    // The clip playing now, after the override ("" without a state).
    std::string CurrentClip() const;

    // Advances by `dt` seconds and takes at most one transition; Update calls it.
    void Advance(float dt);

    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    // A condition, transition or state name as an index: a parameter's slot, a state's first
    // index under its name, AnyState for an empty From, NoState for a name without a state.
    static constexpr int AnyState = -1;
    static constexpr int NoState = -2;
    struct Condition {
        int Parameter = 0;
        AnimatorConditionMode Mode = AnimatorConditionMode::Equals;
        int Threshold = 0;
    };
    struct Transition {
        int From = AnyState;
        int To = NoState;
        bool ByTrigger = false;
        bool HasExitTime = false;
        float ExitTime = 1.0f;
        std::vector<Condition> Conditions;
    };
    struct Parameter {
        std::string Name;
        int Integer = 0;
        bool Trigger = false;
    };

    // Resolves the controller's names against its states and the parameter slots.
    void Resolve();
    // The state's first index under its name, or NoState.
    int StateIndex(std::string_view name) const;
    // The slot of a parameter, made on first use; nullptr from the const lookups when unknown.
    int Intern(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    // The parameter under `key`, or nullptr (logged) for a key this animator did not make.
    Parameter* Slot(AnimatorKey key);
    const Parameter* Slot(AnimatorKey key) const;
    void Enter(int state);
    // The transition to take now, or nullptr.
    const Transition* NextTransition() const;
    bool Holds(const Condition& condition) const;

    AnimatorController _controller;
    AnimatorOverride _override;
    std::vector<Parameter> _parameters;
    std::vector<Transition> _transitions;
    int _state = NoState;
    float _normalizedTime = 0.0f;
};
