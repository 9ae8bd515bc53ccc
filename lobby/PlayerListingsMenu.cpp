/*
 * Keeps one row per room member and matches rows to players by actor number. OnEnable drops the
 * old rows and builds new ones from the network's player list; after that the room callbacks add,
 * remove or refill single rows. ShowPlayer is the one place that fills a row, finding the skin
 * through the session and its icon through the heroes database. Layout runs after a row is added
 * or removed.
 */
#include "lobby/PlayerListingsMenu.h"

#include "lobby/HeroesDatabase.h"
#include "lobby/PlayerListingCell.h"
#include "lobby/SessionController.h"
#include "match/Constants.h"
#include "match/UiColumn.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"

void PlayerListingsMenu::Fields(FieldVisitor& fields) {
    fields("_heroesDatabase", _heroesDatabase);
    fields("_content", _content);
    fields("_cellPrefab", _cellPrefab);
}

void PlayerListingsMenu::OnEnable() {
    _listings.clear();
    // Every child of the container is destroyed, row or not, so nothing else can be kept under it.
    // Without `_content` the container is this object's own transform.
    Transform* parent = _content ? _content.Get() : &GetTransform();
    for (Transform* child : parent->Children()) {
        child->GetGameObject().Destroy();
    }
    for (NetworkPlayer* player : Network::PlayerList()) {
        AddPlayerToTheList(*player);
    }
}

void PlayerListingsMenu::OnPlayerEnteredRoom(NetworkPlayer& player) {
    Log::Info("New player joined!");
    AddPlayerToTheList(player);
}

void PlayerListingsMenu::OnPlayerLeftRoom(NetworkPlayer& player) {
    Log::Info("Player left :(");
    for (auto it = _listings.begin(); it != _listings.end(); ++it) {
        if (PlayerListingCell* row = it->Get();
            row != nullptr && row->Actor() == player.ActorNumber()) {
            row->GetGameObject().Destroy();
            _listings.erase(it);
            // The loop has to end here, as erase has made `it` invalid.
            break;
        }
    }
    Layout();
}

void PlayerListingsMenu::OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) {
    // A null result means that the skin is not among the changed properties, and the rows stay as
    // they are.
    if (changed.Find(Constants::PlayerSkin) == nullptr) {
        return;
    }
    for (PlayerListingCell* row : PlayerCells()) {
        if (row->Actor() == player.ActorNumber()) {
            ShowPlayer(*row, player);
        }
    }
}

void PlayerListingsMenu::OnPlayerActivityChanged(NetworkPlayer& player) {
    for (PlayerListingCell* row : PlayerCells()) {
        if (row->Actor() == player.ActorNumber()) {
            ShowPlayer(*row, player);
        }
    }
}

void PlayerListingsMenu::OnMasterClientSwitched(NetworkPlayer&) {
    // A new master can change the kick button in each row, so all rows are refilled, not just the
    // new master's.
    for (NetworkPlayer* player : Network::PlayerList()) {
        for (PlayerListingCell* row : PlayerCells()) {
            if (row->Actor() == player->ActorNumber()) {
                ShowPlayer(*row, *player);
            }
        }
    }
}

std::vector<PlayerListingCell*> PlayerListingsMenu::PlayerCells() const {
    std::vector<PlayerListingCell*> rows;
    for (const Ref<PlayerListingCell>& row : _listings) {
        if (PlayerListingCell* cell = row.Get()) {
            rows.push_back(cell);
        }
    }
    return rows;
}

void PlayerListingsMenu::AddPlayerToTheList(NetworkPlayer& player) {
    Transform* parent = _content ? _content.Get() : &GetTransform();
    GameObject* object = GetApp().Instantiate(_cellPrefab.Name, parent->Position());
    PlayerListingCell* row =
        object != nullptr ? object->GetComponent<PlayerListingCell>() : nullptr;
    if (row == nullptr) {
        Log::Error("PlayerListingsMenu: template \"{}\" made no PlayerListingCell",
                   _cellPrefab.Name);
        // An object without the row component is destroyed again, so that a wrong template leaves
        // nothing behind in the scene.
        if (object != nullptr) {
            object->Destroy();
        }
        return;
    }
    object->GetTransform().SetParent(parent);
    ShowPlayer(*row, player);
    _listings.emplace_back(row);
    Layout();
}

void PlayerListingsMenu::ShowPlayer(PlayerListingCell& row, NetworkPlayer& player) const {
    const HeroesDatabase* database = _heroesDatabase.Get();
    const SessionController* session = GetScene().FindObjectOfType<SessionController>();
    // Without a session the skin counts as 0. Without a database or an entry for the skin the row
    // gets an empty sprite name, which hides its icon.
    const int skin = session != nullptr ? session->GetHeroSkin(player) : 0;
    const HeroSkinData* data = database != nullptr ? database->GetHeroData(skin) : nullptr;
    row.SetPlayerInfo(player, data != nullptr ? data->GetIcon() : std::string(),
                      data != nullptr ? data->GetIconColor() : Color::White());
}

void PlayerListingsMenu::Layout() {
    const int count = static_cast<int>(_listings.size());
    for (int i = 0; i < count; ++i) {
        if (PlayerListingCell* row = _listings[static_cast<size_t>(i)].Get()) {
            PlaceInColumn(row->GetGameObject(), i, count);
        }
    }
}
