#pragma once

#include <string>

#include "platform/engine/Component.h"

// Sets the Text of its object to the localisation table's text of `_key` in the current
// language when it wakes (the scene hints and other texts written in scene data).
class LocalisedText : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Awake() override;

    const std::string& Key() const { return _key; }

private:
    std::string _key;
};
