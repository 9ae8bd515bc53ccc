#pragma once

#include <string>

#include "platform/engine/Component.h"

// Pairs a skin number with its icon sprite, for screens that show one fixed skin.
class PlayerSkinIcon : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // The skin number shown.
    int SkinNumber = 0;
    // The icon's sprite name.
    std::string IconSprite;
};
