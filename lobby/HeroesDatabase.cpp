/*
 * Finds a skin record by a linear search in data order.
 */
#include "lobby/HeroesDatabase.h"

#include "platform/engine/FieldVisitor.h"

void HeroesDatabase::Fields(FieldVisitor& fields) {
    fields("_heroes", _heroes);
}

// The returned pointer refers into _heroes, so it must not outlive a change to that vector.
const HeroSkinData* HeroesDatabase::GetHeroData(int heroID) const {
    for (const HeroSkinData& skin : _heroes) {
        if (skin.GetID() == heroID) {
            return &skin;
        }
    }
    return nullptr;
}
