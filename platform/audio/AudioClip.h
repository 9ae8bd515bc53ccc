#pragma once

#include <string>

#include "platform/engine/FieldVisitor.h"

// A sound by name. The audio backend finds its samples (assets/audio/<Name>.wav, or a sound it
// synthesises); scene data writes a clip as {"Name": "click"}. An empty name is no clip.
struct AudioClip {
    std::string Name;

    bool Empty() const { return Name.empty(); }
    void Fields(FieldVisitor& fields) { fields("Name", Name); }
    bool operator==(const AudioClip&) const = default;
};
