#pragma once

#include "platform/engine/GameObject.h"
#include "platform/ui/UiRect.h"

// Places the `index`-th of `count` rows of a list one below the other, centred in the parent
// box, each as tall as its own UiRect (rows without one keep their place).
inline void PlaceInColumn(GameObject& row, int index, int count) {
    if (auto* rect = row.GetComponent<UiRect>()) {
        const float height = rect->Size().y;
        const float offset = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f);
        rect->SetPosition(Vector2{rect->Position().x, offset * height});
    }
}
