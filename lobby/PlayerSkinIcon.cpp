/*
 * Exposes a skin number and a sprite name as named fields, with no behaviour of its own.
 */
#include "lobby/PlayerSkinIcon.h"

#include "platform/engine/FieldVisitor.h"

void PlayerSkinIcon::Fields(FieldVisitor& fields) {
    fields("SkinNumber", SkinNumber);
    fields("IconSprite", IconSprite);
}
