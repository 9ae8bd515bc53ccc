/*
 * Gives the field visitor a name for each member, linking a skin record to data.
 */
#include "lobby/HeroSkinData.h"

#include "platform/engine/FieldVisitor.h"

void HeroSkinData::Fields(FieldVisitor& fields) {
    fields("_id", _id);
    fields("_icon", _icon);
    fields("_iconColor", _iconColor);
    fields("_animatorOverrideController", _animatorOverrideController);
}
