#pragma once

#include "platform/engine/Component.h"

// The age of its object in seconds of scaled time, counted from its first frame.
class Lifetime : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& fields) override;

    // Seconds lived so far.
    float GetTime() const { return _lifetime; }

private:
    float _lifetime = 0.0f;
};
