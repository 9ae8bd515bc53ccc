#pragma once

#include "platform/engine/Component.h"

// The place of a "BotMovePoint" in the route of racing bots (1 is the first point of a lap).
class BotMovePointIndex : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    int Index = 1;
};
