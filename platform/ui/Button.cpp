/*
 * Pointer clicks and direct Press calls share one operability check, so an inoperable button fires
 * nothing either way.
 */
#include "platform/ui/Button.h"

#include "platform/engine/FieldVisitor.h"

void Button::Press() {
    if (Operable()) {
        _onClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Fields(FieldVisitor& fields) {
    Selectable::Fields(fields);
    fields("_onClick", _onClick.Calls());
}
