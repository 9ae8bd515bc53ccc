/*
 * Fills a column with one row for each roster entry, ordered by round or match score, and handles
 * the button that goes with it. Start draws the first view; in a match the first press switches
 * from round scores to totals, and a later one writes the local player's readiness with the game
 * number. Property updates then arrive in OnPlayerPropertiesUpdate, where the master client moves
 * the room on once all players are ready for this game. On the result scene the button leads to
 * the main menu instead.
 */
#include "match/Leaderboard.h"

#include <algorithm>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/HeroSkinData.h"
#include "lobby/HeroesDatabase.h"
#include "match/AwayMark.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/LeaderboardCellController.h"
#include "match/PlayersComparer.h"
#include "match/PlayersComparerGlobal.h"
#include "match/SeatColors.h"
#include "match/UiColumn.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* MenuScene = "MainMenuScene";

// The score a view orders by: the round's (local) or the match total.
int ScoreOf(int seat, bool isLocal) {
    return isLocal ? GameServerSystem::GetPlayerLocalScore(seat)
                   : GameServerSystem::GetPlayerGlobalScore(seat);
}

}  // namespace

void Leaderboard::Fields(FieldVisitor& fields) {
    fields("_type", _type);
    fields("_title", _title);
    fields("_titleBackground", _titleBackground);
    fields("_globalTitleBackgroundColor", _globalTitleBackgroundColor);
    fields("_buttonText", _buttonText);
    fields("_tableCellPrefab", _tableCellPrefab);
    fields("_state", _state);
}

void Leaderboard::Bind(Operations& ops) {
    ops.Call("NextClicked", &Leaderboard::NextClicked);
}

void Leaderboard::Start() {
    // The number is read once, because the local press is stamped with it and the presses of all
    // players are compared with it.
    _game = GameController::CurrentGameNumber();
    UpdateLeaderboard(_type == LeaderboardType::InGame);
}

void Leaderboard::SortForView(OnlinePlayerList& players, bool isLocal) {
    // Equal scores stand in seat order on every view and every client: without it each sort's
    // reversal would swap tied players from one screen to the next.
    std::stable_sort(players.begin(), players.end(),
                     [](const auto& a, const auto& b) { return a->ID > b->ID; });
    // This sort must be stable to keep the seat order prepared above. With a comparer that puts
    // lower scores first, seats 1, 2 and 3 scoring 5, 8 and 5 go from 3, 2, 1 to 3, 1, 2, and the
    // reversal gives 2, 1, 3.
    if (isLocal) {
        std::stable_sort(players.begin(), players.end(), PlayersComparer{});
    } else {
        std::stable_sort(players.begin(), players.end(), PlayersComparerGlobal{});
    }
    std::reverse(players.begin(), players.end());
}

// Tied players share a place and the next one skips ahead: scores 9, 7, 7, 4 give places 1, 2, 2,
// 4. Ties are seen between neighbours, so the list must already be sorted for the same view.
std::vector<int> Leaderboard::Places(const OnlinePlayerList& sorted, bool isLocal) {
    std::vector<int> places;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const bool tied =
            i > 0 && ScoreOf(sorted[i]->ID, isLocal) == ScoreOf(sorted[i - 1]->ID, isLocal);
        places.push_back(tied ? places.back() : static_cast<int>(i) + 1);
    }
    return places;
}

void Leaderboard::OnPlayerActivityChanged(NetworkPlayer& /*player*/) {
    // The names change in place: the rows stay the same objects while the match pauses.
    for (const Row& row : _rows) {
        // Rows keep handles and not pointers; a handle that yields no such cell is skipped.
        if (auto* cell = dynamic_cast<LeaderboardCellController*>(
                HandleTable<Component>::Global().Get(row.Cell))) {
            cell->SetNickname(AwayMark::Name(row.Nickname, AwayMark::SeatIsAway(row.Seat)));
        }
    }
}

void Leaderboard::UpdateLeaderboard(bool isLocal) {
    // The former view's cells go before the roster is looked up, so without a roster the board is
    // left empty.
    for (Transform* child : GetTransform().Children()) {
        child->GetGameObject().Destroy();
    }
    _rows.clear();
    OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    if (players == nullptr) {
        Log::Error(
            "Leaderboard: the room has no roster; load mini-games through the loading "
            "scene");
        return;
    }
    SortForView(*players, isLocal);  // stays in this client's roster, as every view's order
    const HeroesDatabase* database = GetScene().FindObjectOfType<HeroesDatabase>();
    const std::vector<int> places = Places(*players, isLocal);
    int row = 0;
    for (const auto& player : *players) {
        const int place = places[static_cast<size_t>(row)];
        // From here on the row counts from 1, so the column position takes row - 1. Two players
        // tied for second both have place 2 but rows 2 and 3.
        ++row;
        const int score = ScoreOf(player->ID, isLocal);
        GameObject* cellObject =
            GetApp().Instantiate(_tableCellPrefab.Name, GetTransform().Position());
        auto* cell =
            cellObject != nullptr ? cellObject->GetComponent<LeaderboardCellController>() : nullptr;
        if (cell == nullptr) {
            Log::Error(
                "Leaderboard: template \"{}\" made no LeaderboardCellController; give "
                "_tableCellPrefab a template whose root has one",
                _tableCellPrefab.Name);
            // The object is not yet a child of the board, so a later redraw would not clear it
            // away.
            if (cellObject != nullptr) {
                cellObject->Destroy();
            }
            return;
        }
        // As a child of the board, the cell is found and destroyed by the next UpdateLeaderboard.
        cellObject->GetTransform().SetParent(&GetTransform());
        PlaceInColumn(*cellObject, row - 1, static_cast<int>(players->size()));
        const int seat = player->ID;
        // The bare nickname is kept, so that OnPlayerActivityChanged applies the away mark to an
        // unmarked name each time.
        _rows.push_back({cell->GetHandle(), seat, player->Nickname});
        const std::string name = AwayMark::Name(player->Nickname, AwayMark::SeatIsAway(seat));
        const HeroSkinData* skin =
            database != nullptr ? database->GetHeroData(player->Skin) : nullptr;
        cell->SetupSeat(place, SeatColors::Mark(seat), skin != nullptr ? skin->GetIcon() : "");
        if (isLocal) {
            cell->SetupLocal(name, score);
        } else if (_type == LeaderboardType::InGame) {
            cell->SetupGlobal(name, score, GameServerSystem::GetPlayerLastGlobalScore(seat));
        } else {
            // The plate's colour goes by the row, so that tied rows still read apart.
            cell->SetupFinalGlobal(name, score, row);
        }
    }
}

void Leaderboard::NextClicked() {
    if (_type == LeaderboardType::ResultScene) {
        // A bot game still in its room leaves first and loads the menu from OnLeftRoom; otherwise
        // the menu loads at once.
        if (GameConnectionMenuController::IsBotGame() && Network::InRoom()) {
            GameConnectionMenuController::LeaveRoom();  // OnLeftRoom opens the main menu
        } else {
            GetApp().LoadScene(MenuScene);
        }
        return;
    }
    // State 0 has the round scores on view and 1 the totals. The step goes one way, so later
    // presses reach the readiness report below, and repeating them sends the same two values
    // again.
    if (_state == 0) {
        _state = 1;
        if (Text* title = _title.Get()) {
            title->SetText(GlobalTitle);
            // The title stays readable on its new background.
            title->SetColor(LeaderboardCellController::TextColorOn(_globalTitleBackgroundColor));
        }
        if (Image* background = _titleBackground.Get()) {
            background->SetColor(_globalTitleBackgroundColor);
        }
        UpdateLeaderboard(false);
        return;
    }
    if (Text* caption = _buttonText.Get()) {
        caption->SetText(WaitingCaption);
    }
    if (NetworkPlayer* local = Network::LocalPlayer()) {
        // Both properties travel in one change, so the flag arrives together with the game number
        // that EverybodyReadyForThisGame checks beside it.
        local->SetCustomProperties(Hashtable{{Constants::PlayerReady, Value(true)},
                                             {Constants::PlayerReadyGame, Value(int32_t{_game})}});
    }
}

void Leaderboard::OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) {
    (void)player;
    // A reset of the flag to false passes the Contains test too and is stopped by the check of all
    // players. The master test keeps the other clients' boards from also asking for the next game.
    if (_type != LeaderboardType::InGame || !changed.Contains(Constants::PlayerReady) ||
        !Network::IsMasterClient() || !EverybodyReadyForThisGame()) {
        return;
    }
    if (auto* controller = GetScene().FindObjectOfType<GameController>()) {
        controller->NextGameMaster();  // moves the room on once
    } else {
        Log::Error(
            "Leaderboard: the scene has no GameController to move the room on; add the "
            "round controller");
    }
}

bool Leaderboard::EverybodyReadyForThisGame() const {
    // A press made on the last game's leaderboard may reach the service after the master's
    // reset and leave "player-ready" true into this game; the game number it carries tells it
    // apart.
    for (NetworkPlayer* player : Network::PlayerList()) {
        const Hashtable& properties = player->CustomProperties();
        const Value* ready = properties.Find(Constants::PlayerReady);
        const Value* game = properties.Find(Constants::PlayerReadyGame);
        const bool* flag = ready != nullptr ? ready->TryGet<bool>() : nullptr;
        // A missing flag, a missing number or a number that is not an integer all count as not
        // ready. In game 4, a true flag stamped with 3 does not count either.
        if (flag == nullptr || !*flag || game == nullptr || game->AsInteger() != _game) {
            return false;
        }
    }
    return true;
}

// The board's type is not checked, so leaving the room from an in-game board opens the menu as
// well.
void Leaderboard::OnLeftRoom() {
    GetApp().LoadScene(MenuScene);
}
