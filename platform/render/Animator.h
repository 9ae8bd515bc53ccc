#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/AnimatorOverride.h"

// Plays the states of a controller: integer parameters and triggers drive its transitions,
// Play jumps to a state, and an override set swaps clips for a skin. Every Update it advances
// the current state by the frame's scaled time, then takes at most one transition (the first in
// the controller's order whose conditions hold). A trigger stays set until a transition
// consumes it or it is reset. A looping state's normalised time keeps growing (1.5 is half way
// through the second loop); a state that does not loop holds at 1.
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
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters `state` from its start; an unknown state is a logged error and changes nothing.
    void Play(std::string_view state);
    // The current state's name ("" for a controller without states).
    const std::string& CurrentState() const { return _state; }
    bool IsInState(std::string_view state) const { return _state == state; }
    float NormalizedTime() const { return _normalizedTime; }
    // The clip playing now, after the override ("" without a state).
    std::string CurrentClip() const;

    // Advances by `dt` seconds and takes at most one transition; Update calls it.
    void Advance(float dt);

    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    void Enter(const AnimatorState& state);
    // The transition to take now, or nullptr.
    const AnimatorTransition* NextTransition(const AnimatorState& current) const;
    bool Holds(const AnimatorCondition& condition) const;

    AnimatorController _controller;
    AnimatorOverride _override;
    std::map<std::string, int, std::less<>> _integers;
    std::set<std::string, std::less<>> _triggers;
    std::string _state;
    float _normalizedTime = 0.0f;
};
