#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Keeps one ball in play: on the master client, whenever no object tagged "GateBonus" exists,
// it network-instantiates the ball template at its own position `_delay` seconds later (a goal
// removes the ball; a new one comes back to the middle).
class BallRespawner : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    TemplateRef _ballPrefabName;
    float _delay = 1.0f;
    float _missingFor = 0.0f;
};
