#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"

class HeroesDatabase;
class PlayerListingCell;
class Transform;

// The room screen's player list: rebuilt each time it shows, one row per member in the room's
// order; players entering add a row, players leaving remove theirs, a changed skin changes the
// row's icon.
class PlayerListingsMenu : public Component, public NetworkCallbacks {
public:
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void OnPlayerEnteredRoom(NetworkPlayer& player) override;
    void OnPlayerLeftRoom(NetworkPlayer& player) override;
    void OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) override;
    // Rows follow a new master at once: the kick buttons are the master's.
    void OnMasterClientSwitched(NetworkPlayer& newMaster) override;
    // An away member's row shows it as away, and plainly again once it is back.
    void OnPlayerActivityChanged(NetworkPlayer& player) override;

    // The live rows, in list order.
    std::vector<PlayerListingCell*> PlayerCells() const;

private:
    void AddPlayerToTheList(NetworkPlayer& player);
    // Fills `row` with the player's name, readiness and skin icon.
    void ShowPlayer(PlayerListingCell& row, NetworkPlayer& player) const;
    void Layout();

    Ref<HeroesDatabase> _heroesDatabase;
    Ref<Transform> _content;
    TemplateRef _cellPrefab;
    std::vector<Ref<PlayerListingCell>> _listings;
};
