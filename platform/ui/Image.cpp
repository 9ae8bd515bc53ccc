/*
 * Keeps the fill amount in range, with Awake applying the setter's clamp to the loaded value.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"

void Image::SetFillAmount(float amount) {
    // NaN fails the >= test and so takes the 0 branch.
    _fillAmount = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

void Image::Awake() {
    SetFillAmount(_fillAmount);
}

void Image::Fields(FieldVisitor& fields) {
    Graphic::Fields(fields);
    fields("_sprite", _sprite);
    fields("_fillAmount", _fillAmount);
    fields("_fill", _fill);
}
