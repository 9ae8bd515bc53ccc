#pragma once

#include <string>
#include <vector>

class FieldVisitor;

struct ClipOverride {
    std::string Original;
    std::string Replacement;
    void Fields(FieldVisitor& fields);
};

// A skin's set of replacement clips: the animator keeps its states and transitions and plays
// the replacement wherever a state's clip is overridden.
struct AnimatorOverride {
    std::string Name;
    std::vector<ClipOverride> Clips;

    // The clip to play in place of `clip` (the clip itself when not overridden).
    const std::string& Map(const std::string& clip) const;
    void Fields(FieldVisitor& fields);
};
