/*
 * Recomputes the hint's visibility from the field's text and focus on every Update.
 */
#include "lobby/InputFieldHint.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

void InputFieldHint::Fields(FieldVisitor& fields) {
    fields("_field", _field);
}

void InputFieldHint::Update() {
    const InputField* field = _field.Get();
    if (auto* label = GetComponent<Text>()) {
        // Only the Text component is switched, not the object that carries this Update; an unset
        // field hides the hint.
        label->SetEnabled(field != nullptr && field->GetText().empty() && !field->IsFocused());
    }
}
