#include "scenery/GameObjectSize.h"

#include "platform/engine/FieldVisitor.h"

// Exposes the size to data under the key "Size".
void GameObjectSize::Fields(FieldVisitor& fields) {
    fields("Size", Size);
}
