#pragma once

#include "platform/engine/Component.h"

// Moves its object along its own up direction at `_speed` world units per second.
class MoveForward : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    float _speed = 1.0f;
};
