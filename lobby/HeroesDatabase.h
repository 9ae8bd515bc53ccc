#pragma once

#include <vector>

#include "lobby/HeroSkinData.h"
#include "platform/engine/Component.h"

// Every hero skin of the game, as data (the "HeroesDatabase" template holds the records).
// Heroes and the room screen reference it to turn a skin id into an icon or an animation set.
class HeroesDatabase : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // The first record whose id is `heroID`, or nullptr when there is none.
    const HeroSkinData* GetHeroData(int heroID) const;
    // All records, in data order.
    const std::vector<HeroSkinData>& Heroes() const { return _heroes; }

private:
    std::vector<HeroSkinData> _heroes;
};
