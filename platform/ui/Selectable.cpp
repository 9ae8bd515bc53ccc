/*
 * Exposes the interactable flag; controls such as Button call this before adding their own fields.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/FieldVisitor.h"

void Selectable::Fields(FieldVisitor& fields) {
    fields("_interactable", _interactable);
}
