/*
 * Undoes the sRGB curve per channel, weighs the results into one luminance and compares two of
 * them.
 */
#include "platform/engine/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float Contrast::Luminance(Color color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float Contrast::Ratio(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    // Taking the larger over the smaller makes the order of arguments irrelevant.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
