/*
 * Looks up states by name and checks the names that tie a controller together. Transitions and
 * DefaultState refer to states by name, so each reference is resolved through FindState. A bad
 * name is reported by Validate but not removed, and callers have to cope with a null result.
 */
#include "platform/render/AnimatorController.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"

void AnimatorCondition::Fields(FieldVisitor& fields) {
    fields("Parameter", Parameter);
    fields("Mode", Mode);
    fields("Threshold", Threshold);
}

void AnimatorState::Fields(FieldVisitor& fields) {
    fields("Name", Name);
    fields("Clip", Clip);
    fields("Length", Length);
    fields("Loop", Loop);
}

void AnimatorTransition::Fields(FieldVisitor& fields) {
    fields("From", From);
    fields("To", To);
    fields("Conditions", Conditions);
    fields("HasExitTime", HasExitTime);
    fields("ExitTime", ExitTime);
}

// The first state wins when names repeat. The pointer leads into States and is valid only until
// that vector changes.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : States) {
        if (state.Name == name) {
            return &state;
        }
    }
    return nullptr;
}

const AnimatorState* AnimatorController::EntryState() const {
    if (States.empty()) {
        return nullptr;
    }
    // A DefaultState that names no state falls back to the first one, just as an empty one does.
    const AnimatorState* entry = DefaultState.empty() ? nullptr : FindState(DefaultState);
    return entry != nullptr ? entry : &States.front();
}

bool AnimatorController::Validate(std::string_view owner) const {
    bool valid = true;
    if (!DefaultState.empty() && FindState(DefaultState) == nullptr) {
        Log::Error("Animator of \"{}\": DefaultState \"{}\" is not a state; add it to States",
                   owner, DefaultState);
        valid = false;
    }
    for (const AnimatorTransition& transition : Transitions) {
        for (const std::string* name : {&transition.From, &transition.To}) {
            // Comparing addresses tells the two ends apart: an empty From means any state and is
            // accepted, while an empty To is looked up like any other name. A transition with two
            // bad ends is logged twice.
            if ((name == &transition.To || !name->empty()) && FindState(*name) == nullptr) {
                Log::Error(
                    "Animator of \"{}\": transition {} -> {} names no state \"{}\"; it is "
                    "ignored until States has it",
                    owner, transition.From.empty() ? "(any)" : transition.From, transition.To,
                    *name);
                valid = false;
            }
        }
    }
    return valid;
}

void AnimatorController::Fields(FieldVisitor& fields) {
    fields("States", States);
    fields("Transitions", Transitions);
    fields("DefaultState", DefaultState);
}
