/*
 * Swaps clip names through a list searched in order, where the first matching entry wins.
 */
#include "platform/render/AnimatorOverride.h"

#include "platform/engine/FieldVisitor.h"

void ClipOverride::Fields(FieldVisitor& fields) {
    fields("Original", Original);
    fields("Replacement", Replacement);
}

// The result can refer to the argument itself, so a reference kept from a call with a temporary
// string would dangle.
const std::string& AnimatorOverride::Map(const std::string& clip) const {
    for (const ClipOverride& entry : Clips) {
        if (entry.Original == clip) {
            return entry.Replacement;
        }
    }
    return clip;
}

void AnimatorOverride::Fields(FieldVisitor& fields) {
    fields("Name", Name);
    fields("Clips", Clips);
}
