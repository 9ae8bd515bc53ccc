#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Vector3.h"

// The parts of a mini-game scene that the round controller drives, as the controller sees
// them. Each is implemented by one component class of another folder; the controller finds
// them in the scene by these types, so a scene without one simply skips it.

// Seats and their teams in the order the seats were added (the spawner places heroes in it).
using SeatTeams = std::vector<std::pair<int, int>>;

// The hero spawner (PlayersSpawner).
class RoundHeroSpawner {
public:
    virtual ~RoundHeroSpawner() = default;
    // Spawns every seat's hero, bots included, on the master client; `playerWithWeaponID` is
    // the seat that gets the weapon (0: nobody).
    virtual void SpawnAllHeroesMaster(const SeatTeams& playerIDsAndTeams,
                                      int playerWithWeaponID) = 0;
    // On a client that took its seat back without the round's state, once the master has
    // given every hero its seat again: labels and dresses the heroes by their seats, and puts
    // this client's own hero at `ownHeroAt` (where the master last saw it) under the input and
    // the camera.
    virtual void AdoptHeroes(Vector3 ownHeroAt) = 0;
};

// The local player's input driver (PlatformerPlayerController); started on every client.
class RoundInputDriver {
public:
    virtual ~RoundInputDriver() = default;
    virtual void StartGame() = 0;
};

// The scene scroller (SceneMover); started on every client.
class RoundScroller {
public:
    virtual ~RoundScroller() = default;
    virtual void StartMoving() = 0;
};

// A bot's driver (BotController); every one is started on the master client.
class RoundBot {
public:
    virtual ~RoundBot() = default;
    virtual void StartGame() = 0;
};

// The timed spawn caller (SpawnCallerByTime); the first one is started and stopped on the
// master client.
class RoundSpawnCaller {
public:
    virtual ~RoundSpawnCaller() = default;
    virtual void StartGame() = 0;
    virtual void StopGame() = 0;
};
