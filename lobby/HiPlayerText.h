#pragma once

#include "platform/engine/Component.h"

// The label on its own object that greets the local player, built once before its first frame:
// the localised "hi", ", ", the nickname as plain text, and "!".
class HiPlayerText : public Component {
public:
    static constexpr const char* GreetingKey = "hi";

    void Start() override;
};
