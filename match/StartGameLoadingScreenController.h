#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/client/NetworkCallbacks.h"

// The loading scene's controller. The master client numbers the match's games, zeroes the
// scores and readiness, then seats every member by ascending actor number and publishes the
// roster with bots in the empty seats; every client answers the roster with "player-ready"; once
// all members are ready
// the master draws and loads the first mini-game for the room (once).
//
// The number of games is the room owner's choice ("max-game-number" written before the match,
// within 1..MaxGamesPerMatch); without a valid choice the match has DefaultGamesPerMatch games.
class StartGameLoadingScreenController : public Component, public NetworkCallbacks {
public:
    // Games of a match when the room holds no valid choice.
    static constexpr int DefaultGamesPerMatch = 10;
    // The most games a match may have: every draw stays distinct, football excluded.
    static constexpr int MaxGamesPerMatch = 22;

    void Start() override;
    void OnRoomPropertiesUpdate(const Hashtable& changed) override;
    void OnPlayerPropertiesUpdate(NetworkPlayer& player, const Hashtable& changed) override;
    // A member who leaves before confirming no longer holds the others back.
    void OnPlayerLeftRoom(NetworkPlayer& player) override;

    // Scenes that replace the draw list of this app's matches (a run's playlist); empty: the
    // full list of mini-games.
    static void SetScenePlaylist(std::vector<std::string> scenes);
    // The playlist set for this app.
    static const std::vector<std::string>& ScenePlaylist();
    // Whether this app, as master, seats bots in every seat, its members' too (a run that
    // watches bots play one another); off by default.
    static void SetBotsInEverySeat(bool botsOnly);
    static bool BotsInEverySeat();

private:
    void PrepareMaster();
    void CreateOnlinePlayersList();
    void StartFirstGameMaster();
    void StartFirstGameWhenEverybodyIsReady();
    static int ChosenGamesCount();

    bool _firstGameRequested = false;
};
