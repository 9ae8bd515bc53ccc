#pragma once

#include <string>

// The keys of the room and player properties that the clients of a room share, the number of
// seats, and the physics layers shared by heroes and cameras. Never instantiated.
class Constants {
public:
    Constants() = delete;

    static constexpr int MaxPlayersCount = 4;

    static constexpr const char* OnlinePlayerID = "online-player-id";
    static constexpr const char* PlayersList = "players-list";
    static constexpr const char* CurrentGameNumberProp = "current-game-number";
    static constexpr const char* MaxGameNumberProp = "max-game-number";
    // How well the bots play (-1 easy, 0 normal, 1 hard), chosen by the room's master.
    static constexpr const char* BotLevelProp = "bot-level";
    static constexpr const char* PlayerSkin = "skin";
    static constexpr const char* PlayerReady = "player-ready";
    // Written with "player-ready" by a leaderboard's press: the game number that leaderboard
    // shows, so that a press counts only for the leaderboard it was made on.
    static constexpr const char* PlayerReadyGame = "player-ready-game";
    static constexpr const char* PlayerIsDeveloper = "is-developer";

    static constexpr const char* PlayerLocalScore1 = "local-score-1";
    static constexpr const char* PlayerLocalScore2 = "local-score-2";
    static constexpr const char* PlayerLocalScore3 = "local-score-3";
    static constexpr const char* PlayerLocalScore4 = "local-score-4";
    static constexpr const char* PlayerGlobalScore1 = "global-score-1";
    static constexpr const char* PlayerGlobalScore2 = "global-score-2";
    static constexpr const char* PlayerGlobalScore3 = "global-score-3";
    static constexpr const char* PlayerGlobalScore4 = "global-score-4";
    static constexpr const char* PlayerLastGlobalScore1 = "last-global-score-1";
    static constexpr const char* PlayerLastGlobalScore2 = "last-global-score-2";
    static constexpr const char* PlayerLastGlobalScore3 = "last-global-score-3";
    static constexpr const char* PlayerLastGlobalScore4 = "last-global-score-4";
    static constexpr const char* PlayerTeam1 = "team-1";
    static constexpr const char* PlayerTeam2 = "team-2";
    static constexpr const char* PlayerTeam3 = "team-3";
    static constexpr const char* PlayerTeam4 = "team-4";

    // Physics layers shared with the hero and camera code.
    struct PhysicsLayers {
        static constexpr int LocalPlayer = 6;
        static constexpr int LocalBlock = 7;
    };

    // The seat's local score key ("local-score-3"); "" for a seat outside 1..4.
    static const std::string& GetPlayerLocalScoreKey(int playerID);
    // The seat's global score key; "" for a seat outside 1..4.
    static const std::string& GetPlayerGlobalScoreKey(int playerID);
    // The seat's last global score key; "" for a seat outside 1..4.
    static const std::string& GetPlayerLastGlobalScoreKey(int playerID);
    // The seat's team key ("team-3"); "" for a seat outside 1..4.
    static const std::string& GetPlayerTeamKey(int playerID);
};
