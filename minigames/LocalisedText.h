#pragma once

#include <string>

#include "platform/engine/Component.h"

// Sets the Text on its object to the localisation table's entry for `_key` in the current
// language when it wakes (a mini-game's hint line).
class LocalisedText : public Component {
public:
    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    std::string _key;
};
