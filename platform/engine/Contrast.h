#pragma once

#include "platform/engine/Color.h"

// Legibility of colours by the WCAG definitions: relative luminance of an sRGB colour and the
// contrast ratio of two (1 for equal colours, 21 for black on white). Text a player must read
// stands at least MinimumText against what is behind it.
struct Contrast {
    static constexpr float MinimumText = 4.5f;

    // Relative luminance in [0, 1]; alpha is ignored.
    static float Luminance(Color color);
    // (lighter + 0.05) / (darker + 0.05), in [1, 21].
    static float Ratio(Color a, Color b);
};
