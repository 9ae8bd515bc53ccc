#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/OnlinePlayer.h"

class NetworkPlayer;

// The roster as this client holds it: shared records, in the order of the last in-place sort.
using OnlinePlayerList = std::vector<std::shared_ptr<OnlinePlayer>>;

// Static access to the shared room state of the running app's room: the roster, the per-seat
// scores and teams, and the seat of a network player. Reads use the client's copy of the
// properties; each write sends one property change with one key.
class GameServerSystem {
public:
    GameServerSystem() = delete;

    // The roster held under "players-list"; nullptr when the key is absent (or holds something
    // else, logged). It is the client's own list, not a copy: an in-place sort of it persists on
    // this client (and only here) until the room property is written again.
    static OnlinePlayerList* GetPlayersList();
    // Writes this client's roster, in its order, back under "players-list", so that a client
    // that builds its roster from the room afresh (a rejoin) gets the order every client holds.
    static void PublishRosterOrder();
    // The first roster entry of that seat, or nullptr.
    static std::shared_ptr<OnlinePlayer> GetOnlinePlayer(int playerID);
    // The nickname of that seat's entry; "" (logged) when there is none.
    static std::string GetNickname(int playerID);
    // Adds to the seat's local score (read of the local copy, then a write of the sum). The
    // key must be present; otherwise a logged error and nothing is sent.
    static void AddLocalScore(int playerID, int scoreToAdd);
    // The same for the seat's global score.
    static void AddGlobalScore(int playerID, int scoreToAdd);
    // Writes the seat's last global score.
    static void SetLastGlobalScore(int playerID, int score);
    // Writes the seat's team (0 none, 1 or 2).
    static void SetTeam(int playerID, int team);
    // The seat's team; 0 when absent.
    static int GetTeam(int playerID);
    // The seat's local score; 0 when absent.
    static int GetPlayerLocalScore(int playerID);
    // The seat's global score; 0 when absent.
    static int GetPlayerGlobalScore(int playerID);
    // The seat's last global score; 0 when absent.
    static int GetPlayerLastGlobalScore(int playerID);
    // The player's "online-player-id"; 0 (logged) when the player has none.
    static int GetID(const NetworkPlayer& player);
    // The room member whose "online-player-id" is `playerID`; nullptr for bot seats.
    static NetworkPlayer* GetNetworkPlayerByID(int playerID);
};
