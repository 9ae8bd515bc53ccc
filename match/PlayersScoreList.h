#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/NetworkCallbacks.h"

class HeroesDatabase;
class PlayerScoreCell;

// The live list of the round's local scores: one cell per roster entry, made before the first
// frame in roster order under the list's own object, each updated when its seat's local score
// changes.
class PlayersScoreList : public Component, public NetworkCallbacks {
public:
    void Fields(FieldVisitor& fields) override;
    void Start() override;
    void OnRoomPropertiesUpdate(const Hashtable& changed) override;

    // The cells made, in creation order.
    const std::vector<Ref<PlayerScoreCell>>& Cells() const { return _cellsList; }

private:
    TemplateRef _cellPrefab;
    Ref<HeroesDatabase> _heroesDatabase;  // unset: the scene's first HeroesDatabase, if any
    std::vector<Ref<PlayerScoreCell>> _cellsList;
};
