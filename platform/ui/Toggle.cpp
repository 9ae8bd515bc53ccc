/*
 * Holds an on/off state and mirrors it in the enabled flag of an optional graphic. Clicks go
 * through SetIsOn, which updates the graphic before it fires the event, so handlers find both in
 * step.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/FieldVisitor.h"

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic.Set(graphic);
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetEnabled(_isOn);
    }
}

void Toggle::Awake() {
    // Shows the loaded state without firing the event.
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (Operable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::Fields(FieldVisitor& fields) {
    Selectable::Fields(fields);
    fields("_isOn", _isOn);
    fields("_graphic", _graphic);
    fields("_onValueChanged", _onValueChanged.Calls());
}
