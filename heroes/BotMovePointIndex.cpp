/*
 * Exposes a route point's index to the field visitor.
 */
#include "heroes/BotMovePointIndex.h"

#include "platform/engine/FieldVisitor.h"

void BotMovePointIndex::Fields(FieldVisitor& fields) {
    fields("Index", Index);
}
