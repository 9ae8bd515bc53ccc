/*
 * Exposes the colour and the raycast flag to a field visitor.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/FieldVisitor.h"

void Graphic::Fields(FieldVisitor& fields) {
    fields("_color", _color);
    fields("_raycastTarget", _raycastTarget);
}
