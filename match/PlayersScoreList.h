#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/net/client/NetworkCallbacks.h"

class HeroesDatabase;
class PlayerScoreCell;

// The live list of the round's local scores: one cell per roster entry, made before the first
// frame in roster order under the list's own object, each updated when its seat's local score
// changes. `_spots` are the places the list may take (its UiRect's positions, its home first):
// every frame it stands at the first of them that covers no hero in play, so that no hero hides
// behind it and it is back home as soon as home is free; where every place covers one, it stays
// where it is.
class PlayersScoreList : public Component, public NetworkCallbacks {
public:
    void Fields(FieldVisitor& fields) override;
    void Start() override;
    void Update() override;
    void OnRoomPropertiesUpdate(const Hashtable& changed) override;

    // The cells made, in creation order.
    const std::vector<Ref<PlayerScoreCell>>& Cells() const { return _cellsList; }

private:
    TemplateRef _cellPrefab;
    std::vector<Vector2> _spots;
    Ref<HeroesDatabase> _heroesDatabase;  // unset: the scene's first HeroesDatabase, if any
    std::vector<Ref<PlayerScoreCell>> _cellsList;
};
