#pragma once

#include <string>
#include <string_view>
#include <vector>

class FieldVisitor;

// How a transition's condition tests a parameter.
enum class AnimatorConditionMode {
    Trigger = 0,   // the trigger named by Parameter is set (taking the transition consumes it)
    Equals = 1,    // integer == Threshold
    NotEqual = 2,  // integer != Threshold
    Greater = 3,   // integer > Threshold
    Less = 4,      // integer < Threshold
};

struct AnimatorCondition {
    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::Equals;
    int Threshold = 0;
    void Fields(FieldVisitor& fields);
};

// A named state playing one clip for `Length` seconds; looping or held at its end.
struct AnimatorState {
    std::string Name;
    std::string Clip;
    float Length = 1.0f;
    bool Loop = true;
    void Fields(FieldVisitor& fields);
};

// From one state (or, with an empty From, from any state) to another when every condition
// holds and, with HasExitTime, the state's normalised time reached ExitTime.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    void Fields(FieldVisitor& fields);
};

// The state machine of an animator as plain data: states, transitions in priority order, and
// the state entered first (the first state when DefaultState is empty).
struct AnimatorController {
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    std::string DefaultState;

    // The state of that name, or nullptr.
    const AnimatorState* FindState(std::string_view name) const;
    // The state entered first, or nullptr for a controller without states.
    const AnimatorState* EntryState() const;
    // Logs, for `owner`, each name that does not resolve (how to fix it included); true when
    // every name resolves.
    bool Validate(std::string_view owner) const;
    void Fields(FieldVisitor& fields);
};
