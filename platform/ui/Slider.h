#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// A value in [min, max] (whole numbers only, on request). Pressing or dragging over an operable
// slider sets the value from the pointer's place along its width. OnValueChanged fires with the
// new value whenever it changes, except through SetValueWithoutNotify. Its optional `_fill`
// image shows the normalised value as its fill amount.
class Slider : public Selectable, public PointerDownHandler, public PointerDragHandler {
public:
    float Value() const { return _value; }
    // Sets the value (clamped, rounded when whole numbers); fires OnValueChanged on a change.
    void SetValue(float value);
    // Sets the value likewise, without firing OnValueChanged.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Sets the range (swapped when given the wrong way round) and re-clamps the value quietly.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // The value's place in the range, in [0, 1] (0 for an empty range).
    float NormalizedValue() const;
    UiEvent<float>& OnValueChanged() { return _onValueChanged; }
    // Sets the image that shows the normalised value (nullptr: none).
    void SetFill(Image* fill);

    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerDrag(const PointerEventData& event) override;
    void Fields(FieldVisitor& fields) override;

private:
    float Constrain(float value) const;
    void SetFromPointer(Vector2 position);
    void ShowValue();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    Ref<Image> _fill;
    UiEvent<float> _onValueChanged;
};
