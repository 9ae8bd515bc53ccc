#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/GameServerSystem.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"

class Image;
class Text;

// Which leaderboard a scene holds.
enum class LeaderboardType : int32_t {
    InGame = 0,       // after a round, inside the results panel
    ResultScene = 1,  // the final standings
};

// The standings table. In a mini-game it shows the round's local scores, then (first press)
// the match totals with the round's gain, then (second press) marks the local player ready;
// on the master client, once every member is ready by a press on this game's leaderboard, the
// room moves on to the next game. In
// "ResultScene" it shows the final standings and its button ends the match for this player.
// Whenever the local client leaves the room, it loads "MainMenuScene".
class Leaderboard : public Component, public NetworkCallbacks {
public:
    // Title of the match view.
    static constexpr const char* GlobalTitle = "Global results:";
    // Button caption once the player has asked to go on.
    static constexpr const char* WaitingCaption = "Waiting...";

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Start() override;
    void OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) override;
    void OnLeftRoom() override;
    // An away player's rows show it as away.
    void OnPlayerActivityChanged(NetworkPlayer& player) override;

    // The leaderboard's button.
    void NextClicked();
    // Which leaderboard this is.
    LeaderboardType Type() const { return _type; }
    // 0: round view, 1: match view.
    int State() const { return _state; }

    // Orders `players` from the highest score to the lowest by local (or global) score; equal
    // scores stand by ascending seat, so tied players keep one order on every screen.
    static void SortForView(OnlinePlayerList& players, bool isLocal);
    // The place of each of `sorted` (as SortForView leaves it): its position from 1, shared by
    // equal scores, which take the place of the first of them ("1., 1., 3.").
    static std::vector<int> Places(const OnlinePlayerList& sorted, bool isLocal);

private:
    void UpdateLeaderboard(bool isLocal);
    // Whether every member of the room has pressed ready on the leaderboard of this game.
    bool EverybodyReadyForThisGame() const;

    LeaderboardType _type = LeaderboardType::InGame;
    Ref<Text> _title;
    Ref<Image> _titleBackground;
    Color _globalTitleBackgroundColor;
    Ref<Text> _buttonText;
    TemplateRef _tableCellPrefab;
    int _state = 0;
    struct Row {
        Handle Cell;
        int Seat = 0;
        std::string Nickname;
    };
    std::vector<Row> _rows;  // the rows shown, as made
    // The game number this leaderboard shows (read when it is created); presses carry it.
    int _game = 0;
};
