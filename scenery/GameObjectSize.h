#pragma once

#include "platform/engine/Component.h"

// A size in world units that spawners read (how far to advance before the next spawn).
class GameObjectSize : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    float Size = 0.0f;
};
