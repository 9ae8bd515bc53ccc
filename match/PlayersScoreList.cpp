/*
 * Builds the live score list and keeps it current. Start makes a cell for each roster entry and
 * keeps a reference to it in _cellsList. OnRoomPropertiesUpdate then matches changed score keys to
 * those cells by seat, and has nothing to update before they exist. Update moves the list as a
 * whole between its spots, away from the heroes.
 */
#include "match/PlayersScoreList.h"

#include "lobby/HeroesDatabase.h"
#include "match/Constants.h"
#include "match/GameServerSystem.h"
#include "match/HeroesInSight.h"
#include "match/PlayerScoreCell.h"
#include "match/SeatColors.h"
#include "match/UiColumn.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiRect.h"

void PlayersScoreList::Fields(FieldVisitor& fields) {
    fields("_cellPrefab", _cellPrefab);
    fields("_heroesDatabase", _heroesDatabase);
    fields("_spots", _spots);
}

void PlayersScoreList::Update() {
    auto* rect = GetComponent<UiRect>();
    // Without spots the list simply stays where the scene put it.
    if (rect == nullptr || _spots.empty()) {
        return;
    }
    HeroesInSight::MoveToFreeSpot(*rect, _spots, HeroesInSight::Boxes(GetScene()));
}

void PlayersScoreList::Start() {
    OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    if (players == nullptr) {
        Log::Error(
            "PlayersScoreList: the room has no roster; load mini-games through the "
            "loading scene");
        return;
    }
    const HeroesDatabase* database =
        _heroesDatabase ? _heroesDatabase.Get() : GetScene().FindObjectOfType<HeroesDatabase>();
    for (const auto& player : *players) {
        GameObject* object = GetApp().Instantiate(_cellPrefab.Name, GetTransform().Position());
        PlayerScoreCell* cell =
            object != nullptr ? object->GetComponent<PlayerScoreCell>() : nullptr;
        if (cell == nullptr) {
            Log::Error(
                "PlayersScoreList: template \"{}\" made no PlayerScoreCell; give "
                "_cellPrefab a template whose root has one",
                _cellPrefab.Name);
            // An object made without the component is removed so that it does not linger in the
            // scene. The loop then ends, as the next entry would use the same template; cells made
            // earlier stay.
            if (object != nullptr) {
                object->Destroy();
            }
            return;
        }
        object->GetTransform().SetParent(&GetTransform());
        // The list's size before the append is this cell's index, so with four players the calls
        // get 0 to 3 of 4. Appending first would shift them all by one.
        PlaceInColumn(*object, static_cast<int>(_cellsList.size()),
                      static_cast<int>(players->size()));
        cell->Setup(player->Nickname, player->ID);
        cell->SetSeatMark(SeatColors::Mark(player->ID));
        // A skin the database does not know leaves the icon as the template has it.
        if (const HeroSkinData* skin =
                database != nullptr ? database->GetHeroData(player->Skin) : nullptr) {
            cell->SetPlayerIcon(skin->GetIcon(), skin->GetIconColor());
        }
        _cellsList.emplace_back(cell);
    }
}

void PlayersScoreList::OnRoomPropertiesUpdate(const Hashtable& changed) {
    // Teams may reach this client after the list was made.
    for (const Ref<PlayerScoreCell>& cell : _cellsList) {
        // The list holds references rather than owning the cells, so each is tested before use.
        if (cell) {
            cell->SetSeatMark(SeatColors::Mark(cell->GetPlayerID()));
        }
    }
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        const Value* value = changed.Find(Constants::GetPlayerLocalScoreKey(seat));
        // A key that is absent from this update, or whose value is not an integer, leaves the
        // shown score alone.
        std::optional<int64_t> score = value != nullptr ? value->AsInteger() : std::nullopt;
        if (!score) {
            continue;
        }
        for (const Ref<PlayerScoreCell>& cell : _cellsList) {
            if (cell && cell->GetPlayerID() == seat) {
                cell->SetScore(static_cast<int>(*score));
            }
        }
    }
}
