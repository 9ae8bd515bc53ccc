/*
 * Turns set values and pointer positions into a value and mirrors it in a fill image. The setters
 * and pointer input end in SetValueWithoutNotify, which constrains the value and refreshes the
 * image. Pointer input arrives there by way of SetValue, so it fires the change event, while range
 * and whole-number changes do not.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/UiRect.h"

void Slider::SetValue(float value) {
    float previous = _value;
    SetValueWithoutNotify(value);
    // The constrained values are compared, so dragging past an end or within one whole step fires
    // nothing more.
    if (_value != previous) {
        _onValueChanged.Invoke(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    ShowValue();
}

void Slider::SetRange(float min, float max) {
    _minValue = std::min(min, max);
    _maxValue = std::max(min, max);
    SetValueWithoutNotify(_value);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValueWithoutNotify(_value);
}

float Slider::NormalizedValue() const {
    float span = _maxValue - _minValue;
    // An empty range would otherwise divide by zero.
    return span > 0.0f ? (_value - _minValue) / span : 0.0f;
}

float Slider::Constrain(float value) const {
    // std::clamp would let NaN through, and a NaN value differs even from itself, so SetValue
    // would see a change every time.
    if (std::isnan(value)) {
        value = _minValue;
    }
    value = std::clamp(value, _minValue, _maxValue);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetFill(Image* fill) {
    _fill.Set(fill);
    ShowValue();
}

void Slider::ShowValue() {
    if (Image* fill = _fill.Get()) {
        fill->SetFillAmount(NormalizedValue());
    }
}

void Slider::SetFromPointer(Vector2 position) {
    const UiRect* rect = GetComponent<UiRect>();
    if (!Operable() || rect == nullptr) {
        return;
    }
    UiBox box = rect->ScreenBox();
    // Written as a negation so that a NaN width is refused along with zero and negative ones.
    if (!(box.Size.x > 0.0f)) {
        return;
    }
    float t = std::clamp((position.x - box.Min.x) / box.Size.x, 0.0f, 1.0f);
    // With range 10 to 20 and a box 200 wide starting at x = 100, a pointer at x = 150 gives t =
    // 0.25 and the value 12.5.
    SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::Awake() {
    // Puts loaded bounds in order before the value is clamped, as std::clamp needs a low bound no
    // greater than the high one.
    SetRange(_minValue, _maxValue);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    SetFromPointer(event.Position);
}

void Slider::OnPointerDrag(const PointerEventData& event) {
    SetFromPointer(event.Position);
}

void Slider::Fields(FieldVisitor& fields) {
    Selectable::Fields(fields);
    fields("_minValue", _minValue);
    fields("_maxValue", _maxValue);
    fields("_value", _value);
    fields("_wholeNumbers", _wholeNumbers);
    fields("_fill", _fill);
    fields("_onValueChanged", _onValueChanged.Calls());
}
