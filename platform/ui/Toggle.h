#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// An on/off switch: a click flips it while operable. OnValueChanged fires with the new state
// whenever it changes, except through SetIsOnWithoutNotify. Its optional `_graphic` (the check
// mark) is enabled exactly while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Sets the state; fires OnValueChanged when it changes.
    void SetIsOn(bool on);
    // Sets the state without firing OnValueChanged.
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }
    // Sets the graphic that shows the on state (nullptr: none).
    void SetGraphic(Graphic* graphic);

    void Awake() override;
    void OnPointerClick(const PointerEventData& event) override;
    void Fields(FieldVisitor& fields) override;

private:
    void ShowState();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    UiEvent<bool> _onValueChanged;
};
