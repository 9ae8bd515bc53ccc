#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "heroes/BotMoveLogicType.h"
#include "match/BotLevel.h"
#include "match/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class BotMoveLogic;
class GameObject;

// The hero spawner of a mini-game scene (one per scene, with a network identity of its own).
// On the master it computes a position per seat, asks the client of each human seat to create
// that human's hero ("SpawnLocalPlayerHero" to that player), and creates the bot heroes
// itself, each with a BotController and the scene's strategy. It also hands out the weapon.
class PlayersSpawner : public Component, public RoundHeroSpawner {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Spawns every seat's hero on the master client (no-op elsewhere); `playerWithWeaponID`
    // is the seat that gets the weapon (0: nobody).
    void SpawnAllHeroesMaster(const SeatTeams& playerIDsAndTeams, int playerWithWeaponID) override;
    // Positions per seat: the four general points, the team points, or the fallback line.
    // A seat that cannot be placed is missing from the result (with a logged error). Also
    // stored as the master's saved positions.
    std::map<int, Vector3> CalculatePlayerPositions(const SeatTeams& playerIDsAndTeams);
    // Receiver of "SpawnLocalPlayerHero" (declared for the master only): creates the local
    // player's hero, owned by this client, and attaches it to the input driver.
    void SpawnLocalPlayerHero(int team, Vector3 spawnPosition, bool grabWeapon);
    // The heroes made before this app started, their seats given again by the master: each
    // gets its seat's label and skin here, and this client's own hero goes to `ownHeroAt`
    // under the input driver and the camera.
    void AdoptHeroes(Vector3 ownHeroAt) override;
    // Network-instantiates `prefabName` at `position` and gives it seat `playerID`;
    // `usePhysics` has no effect. Null (logged) when the template cannot be made.
    GameObject* SpawnAtPosition(int playerID, const std::string& prefabName, bool usePhysics,
                                Vector3 position);
    // The master's computed position of a seat; zero (logged) for a seat it never placed.
    Vector3 GetSavedPosition(int playerID) const;
    // Where this client's own hero was created.
    Vector3 GetLocalHeroSavedPosition() const { return _savedPositionLocalHero; }
    // The hero template's name.
    const std::string& GetHeroPrefabName() const { return _prefabName.Name; }

    // A new strategy for a bot of `team` in a scene of `type` (null for an unknown type).
    static std::unique_ptr<BotMoveLogic> CreateMoveLogic(BotMoveLogicType type, int team);
    // The strategy of this scene for a seat of `team` playing at `level`: the scene's type,
    // side-moving as the scene says. What the bots get, and what the autopilot plays by.
    std::unique_ptr<BotMoveLogic> CreateSeatMoveLogic(int team, BotLevel level) const;

private:
    // Network-instantiates `prefabName` through the scene's SessionController; null (logged)
    // when there is none or the template fails.
    GameObject* CreateHero(const std::string& prefabName, Vector3 position);
    // Attaches this client's own hero to the input driver and the camera.
    void FollowLocalHero(GameObject& hero);
    // Gives a new hero its seat, nickname label and skin (each a remote call to all).
    static void SetUpHero(GameObject& hero, int seat, const std::string& nickname, int team,
                          int skin);

    TemplateRef _prefabName;
    bool _botOnlySideMoving = false;
    BotMoveLogicType _botMoveLogicType = BotMoveLogicType::Collect;
    std::vector<Ref<Transform>> _spawnPoints;
    std::vector<Ref<Transform>> _team1SpawnPoints;
    std::vector<Ref<Transform>> _team2SpawnPoints;
    Vector2 _spawnPositionsRangeX;
    Vector2 _spawnPositionsRangeY;
    Vector3 _savedPositionLocalHero;
    std::map<int, Vector3> _savedPositionsMaster;
};
