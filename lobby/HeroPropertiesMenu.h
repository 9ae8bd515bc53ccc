#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

// The skin chooser: each of its buttons passes a skin id.
class HeroPropertiesMenu : public Component {
public:
    void Bind(Operations& ops) override;

    // Sets the local player's "skin" to `skin` and closes the chooser.
    void SelectSkinButtonClicked(int32_t skin);
};
