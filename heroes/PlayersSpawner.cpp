/*
 * Places the heroes of a round and creates them. On the master, SpawnAllHeroesMaster turns the
 * seats and teams into positions, then walks the roster: a human seat is passed by remote call to
 * SpawnLocalPlayerHero on that player's client, while a bot's hero is made at once and given a
 * strategy. Both paths create through CreateHero and finish in SetUpHero, which stamps the seat on
 * the hero. AdoptHeroes relies on that seat to dress heroes that already exist. Saved positions
 * are kept apart: the master's map comes from CalculatePlayerPositions, the local hero's from
 * SpawnLocalPlayerHero.
 */
#include "heroes/PlayersSpawner.h"

#include <algorithm>
#include <optional>

#include "heroes/AnimationController.h"
#include "heroes/BotController.h"
#include "heroes/BotMoveLogicAvoid.h"
#include "heroes/BotMoveLogicClicker.h"
#include "heroes/BotMoveLogicCollect.h"
#include "heroes/BotMoveLogicFlappyBird.h"
#include "heroes/BotMoveLogicMoveThroughPoints.h"
#include "heroes/BotMoveLogicMoveToNearlerst.h"
#include "heroes/BotMoveLogicRunner.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/InGamePlayerNicknameController.h"
#include "heroes/PlatformerPlayerController.h"
#include "lobby/SessionController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "scenery/SyncWithPlayer.h"

namespace {

// The team of `seat` in the map, 0 when it has none.
int TeamOf(const SeatTeams& playerIDsAndTeams, int seat) {
    for (const auto& [id, team] : playerIDsAndTeams) {
        if (id == seat) {
            return team;
        }
    }
    // A seat listed with team 0 gives the same answer, so callers cannot tell it from an unlisted
    // one.
    return 0;
}

// The world position of point `index` of a list of scene points; none (logged) when the list
// is too short or the point is gone.
std::optional<Vector3> PointAt(const std::vector<Ref<Transform>>& points, size_t index,
                               const char* listName) {
    // The index counts from 0 but the messages count from 1: index 4 in a list of four points is
    // logged as point #5.
    if (index >= points.size()) {
        Log::Error(
            "PlayersSpawner: {} has no point #{}; give the scene one point per seat that uses "
            "it",
            listName, index + 1);
        return std::nullopt;
    }
    const Transform* point = points[index].Get();
    if (point == nullptr) {
        Log::Error("PlayersSpawner: point #{} of {} is missing; point it at a scene object",
                   index + 1, listName);
        return std::nullopt;
    }
    return point->Position();
}

}  // namespace

// The saved positions are not listed, because they are filled while heroes are spawned and are not
// scene settings.
void PlayersSpawner::Fields(FieldVisitor& fields) {
    fields("_prefabName", _prefabName);
    fields("_botOnlySideMoving", _botOnlySideMoving);
    fields("_botMoveLogicType", _botMoveLogicType);
    fields("_spawnPoints", _spawnPoints);
    fields("_team1SpawnPoints", _team1SpawnPoints);
    fields("_team2SpawnPoints", _team2SpawnPoints);
    fields("_spawnPositionsRangeX", _spawnPositionsRangeX);
    fields("_spawnPositionsRangeY", _spawnPositionsRangeY);
}

void PlayersSpawner::Bind(Operations& ops) {
    // The name must stay equal to the string that SpawnAllHeroesMaster sends, and the arguments
    // there must keep this method's order: team, position, weapon.
    ops.Rpc("SpawnLocalPlayerHero", &PlayersSpawner::SpawnLocalPlayerHero, From::Master);
}

std::unique_ptr<BotMoveLogic> PlayersSpawner::CreateMoveLogic(BotMoveLogicType type, int team) {
    // Speed of both sides of the hammer tag game.
    constexpr float TagGameSpeed = 0.925f;
    switch (type) {
        case BotMoveLogicType::Collect:
            return std::make_unique<BotMoveLogicCollect>();
        case BotMoveLogicType::Running:
            return std::make_unique<BotMoveLogicRunner>();
        case BotMoveLogicType::Awoiding:
            return std::make_unique<BotMoveLogicAvoid>();
        case BotMoveLogicType::MoveToNearlestPoint:
            return std::make_unique<BotMoveLogicMoveToNearlerst>();
        case BotMoveLogicType::Clicker:
            return std::make_unique<BotMoveLogicClicker>();
        case BotMoveLogicType::RacingWithCheckPoints:
            return std::make_unique<BotMoveLogicMoveThroughPoints>();
        case BotMoveLogicType::TagGame:
            // Only this type looks at the team. Team 2 hunts objects tagged "Player"; any other
            // team, 0 included, gets the strategy that keeps away.
            if (team == 2) {
                auto chaser = std::make_unique<BotMoveLogicCollect>();
                chaser->TagToCollect = "Player";
                chaser->Speed = TagGameSpeed;
                return chaser;
            } else {
                auto runner = std::make_unique<BotMoveLogicAvoid>();
                runner->DistanceToAvoid = 10.0f;
                runner->Speed = TagGameSpeed;
                return runner;
            }
        case BotMoveLogicType::FlappyBird:
            return std::make_unique<BotMoveLogicFlappyBird>();
    }
    // Every case above returns, so this is reached only by a number outside the enum.
    Log::Error("PlayersSpawner: unknown _botMoveLogicType {}; use a value from 0 to 7",
               static_cast<int>(type));
    return nullptr;
}

std::unique_ptr<BotMoveLogic> PlayersSpawner::CreateSeatMoveLogic(int team, BotLevel level) const {
    std::unique_ptr<BotMoveLogic> logic = CreateMoveLogic(_botMoveLogicType, team);
    // An unknown type has been logged already; its null goes on to the caller unchanged.
    if (logic) {
        logic->OnlySideMoving = _botOnlySideMoving;
        logic->SetLevel(level);
    }
    return logic;
}

std::map<int, Vector3> PlayersSpawner::CalculatePlayerPositions(
    const SeatTeams& playerIDsAndTeams) {
    // One seat in team 1 or 2 is enough to make the whole round a team round.
    const bool teamsInPlay =
        std::any_of(playerIDsAndTeams.begin(), playerIDsAndTeams.end(),
                    [](const auto& entry) { return entry.second == 1 || entry.second == 2; });
    const bool teamPointsPresent = !_team1SpawnPoints.empty() && !_team2SpawnPoints.empty();
    // The general points count only when there are exactly four, and the team points only when
    // both lists have entries. With three general points and no team points, every seat goes on
    // the fallback line.
    const bool pointsUsable = _spawnPoints.size() == 4 || teamPointsPresent;

    std::map<int, Vector3> positions;
    // j counts all seats, k those of team 1 and i the remaining seats of a team round. Seats
    // visited with teams 1, 2, 1, 2 take the first point of team 1, the first of team 2, the
    // second of team 1 and the second of team 2.
    size_t j = 0;
    size_t k = 0;
    size_t i = 0;
    for (const auto& [seat, team] : playerIDsAndTeams) {
        std::optional<Vector3> position;
        if (!pointsUsable) {
            // Seats are spread in steps of 0.33 between the ends of both ranges. For an x range of
            // -3 to 3 the first four stand at -3, -1.02, 0.96 and 2.94; the fifth would reach
            // 1.32, so the clamp keeps it at the end, 3.
            const float t = std::clamp(0.33f * static_cast<float>(j), 0.0f, 1.0f);
            const Vector2 x = _spawnPositionsRangeX;
            const Vector2 y = _spawnPositionsRangeY;
            position = Vector3(x.x + t * (x.y - x.x), y.x + t * (y.y - y.x), 0.0f);
        } else if (!teamsInPlay) {
            position = PointAt(_spawnPoints, j, "_spawnPoints");
        } else if (!teamPointsPresent) {
            // Reached with four general points but without both team lists: the general points are
            // not used as a substitute, and the seat stays without a position.
            Log::Error("Team game has no team spawn points!");
        } else if (team == 1) {
            Log::Info("Add team 1: player #{}", seat);
            position = PointAt(_team1SpawnPoints, k++, "_team1SpawnPoints");
        } else {
            position = PointAt(_team2SpawnPoints, i++, "_team2SpawnPoints");
        }
        if (position) {
            positions[seat] = *position;
        }
        // Advances for unplaced seats too, so a seat's general point depends on its place in the
        // map and not on how many seats before it succeeded.
        ++j;
    }
    // Replaces the whole map, so seats of an earlier calculation do not linger in
    // GetSavedPosition.
    _savedPositionsMaster = positions;
    return positions;
}

void PlayersSpawner::SpawnAllHeroesMaster(const SeatTeams& playerIDsAndTeams,
                                          int playerWithWeaponID) {
    if (!Network::IsMasterClient()) {
        return;
    }
    for (const auto& [seat, team] : playerIDsAndTeams) {
        Log::Info("{} {}", seat, team);
    }
    const OnlinePlayerList* players = GameServerSystem::GetPlayersList();
    if (players == nullptr) {
        Log::Error(
            "PlayersSpawner: the room properties are wrong: no \"players-list\"; the loading "
            "scene publishes the roster before the first round");
        return;
    }
    // May be null here: only human seats need it for their remote call, so bots are still created
    // without it.
    NetworkIdentity* identity = GetComponent<NetworkIdentity>();
    const BotLevel level = RoomBotLevel();
    // Computed once for all seats before any hero is made. A roster seat absent from the map is
    // skipped below, and a mapped seat absent from the roster gets a position but no hero.
    const std::map<int, Vector3> positions = CalculatePlayerPositions(playerIDsAndTeams);
    // A copy of the handles: spawning runs remote calls that may replace the roster.
    const OnlinePlayerList roster = *players;
    for (const auto& player : roster) {
        if (!player) {
            Log::Error("PlayersSpawner: the roster has an empty entry; skipped");
            continue;
        }
        const int seat = player->ID;
        const auto position = positions.find(seat);
        if (position == positions.end()) {
            Log::Error("PlayersSpawner: seat {} has no position; its hero is not spawned", seat);
            continue;
        }
        const int team = TeamOf(playerIDsAndTeams, seat);
        Log::Info("Team = {}", team);
        // Any value other than exactly 1 is treated as a human.
        if (player->IsBot != 1) {
            const NetworkPlayer* networkPlayer = GameServerSystem::GetNetworkPlayerByID(seat);
            if (networkPlayer == nullptr || identity == nullptr) {
                Log::Error(
                    "PlayersSpawner: seat {} has no player in the room (or the spawner no "
                    "NetworkIdentity); its hero is not spawned",
                    seat);
                continue;
            }
            // The seat itself is not sent; the receiving client looks up its own.
            identity->RPC("SpawnLocalPlayerHero", *networkPlayer, team, position->second,
                          seat == playerWithWeaponID);
            continue;
        }
        GameObject* hero = CreateHero(_prefabName.Name, position->second);
        if (hero == nullptr) {
            continue;
        }
        auto& driver = hero->AddComponent<BotController>();
        driver.MoveLogic = CreateSeatMoveLogic(team, level);
        // A bot's weapon follows from its team in the tag game; playerWithWeaponID is consulted
        // only for human seats.
        if (_botMoveLogicType == BotMoveLogicType::TagGame && team == 2) {
            if (auto* heroIdentity = hero->GetComponent<NetworkIdentity>()) {
                heroIdentity->RPC("GrabWeapon", RpcTarget::All);
            }
        }
        // Bots get skin 0 whatever the roster says; a human's skin is read from the roster on that
        // player's client.
        SetUpHero(*hero, seat, player->Nickname, team, 0);
    }
}

void PlayersSpawner::SpawnLocalPlayerHero(int team, Vector3 spawnPosition, bool grabWeapon) {
    const NetworkPlayer* local = Network::LocalPlayer();
    // Without a local player the seat is 0, and the roster lookup below decides whether to go on.
    const int seat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    const auto player = GameServerSystem::GetOnlinePlayer(seat);
    if (!player) {
        Log::Error("PlayersSpawner: the local player has no seat in the roster; no hero made");
        return;
    }
    GameObject* hero = CreateHero(_prefabName.Name, spawnPosition);
    if (hero == nullptr) {
        return;
    }
    FollowLocalHero(*hero);
    SetUpHero(*hero, seat, player->Nickname, team, player->Skin);
    // Stored only once the hero exists, so a failed creation leaves the earlier position in place.
    _savedPositionLocalHero = spawnPosition;
    if (grabWeapon) {
        if (auto* heroIdentity = hero->GetComponent<NetworkIdentity>()) {
            // Sent through the new hero's own identity, not the spawner's, so that the call
            // reaches this hero on each client.
            heroIdentity->RPC("GrabWeapon", RpcTarget::All);
        }
    }
}

// Heroes are matched to the roster by the seat they carry, so the seats must have been given back
// before this runs. Nothing is created here.
void PlayersSpawner::AdoptHeroes(Vector3 ownHeroAt) {
    const NetworkPlayer* local = Network::LocalPlayer();
    const int localSeat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    for (OnlinePlayerIdentificator* id :
         GetScene().FindObjectsOfType<OnlinePlayerIdentificator>()) {
        const auto player = GameServerSystem::GetOnlinePlayer(id->ID());
        if (!player) {
            continue;  // not a seat's hero
        }
        GameObject& hero = id->GetGameObject();
        if (auto* label = hero.GetComponentInChildren<InGamePlayerNicknameController>()) {
            // SetupRPC is called directly on this client's copy, whereas SetUpHero uses the calls
            // that go to everyone. The team is asked of GameServerSystem because no seat map is
            // passed in.
            label->SetupRPC(player->Nickname, GameServerSystem::GetTeam(player->ID));
        }
        if (auto* animation = hero.GetComponent<AnimationController>()) {
            animation->SetupRPC(player->Skin);
        }
        const auto* identity = hero.GetComponent<NetworkIdentity>();
        // Ownership alone would not single out the player's hero on the master, which creates the
        // bots' heroes as well; the seat must match too.
        if (player->ID == localSeat && identity != nullptr && identity->IsMine()) {
            // The copy made here stands where the hero was created; the round went on from
            // where the others last saw it.
            if (auto* body = hero.GetComponent<Rigidbody2D>()) {
                // A hero with a body is moved through it, by x and y only; without one the
                // transform takes all three coordinates.
                body->SetPosition(Vector2{ownHeroAt.x, ownHeroAt.y});
            } else {
                hero.GetTransform().SetPosition(ownHeroAt);
            }
            FollowLocalHero(hero);
        }
    }
}

// The input driver and the camera are linked independently, and a scene that lacks either skips
// that link silently. A later call points both at the newer hero.
void PlayersSpawner::FollowLocalHero(GameObject& hero) {
    if (auto* input = GetScene().FindObjectOfType<PlatformerPlayerController>()) {
        input->MoveController = hero.GetComponent<CharacterMoveController>();
    }
    if (Camera* camera = Camera::MainIn(GetScene())) {
        if (auto* follower = camera->GetComponent<SyncWithPlayer>()) {
            follower->SetPlayer(hero.GetTransform());
        }
    }
}

// Both failures are logged here, so callers only test for null and stop.
GameObject* PlayersSpawner::CreateHero(const std::string& prefabName, Vector3 position) {
    SessionController* session = GetScene().FindObjectOfType<SessionController>();
    if (session == nullptr) {
        Log::Error(
            "PlayersSpawner: the scene has no SessionController; add one so heroes can be "
            "created");
        return nullptr;
    }
    GameObject* hero = session->CreateObject(prefabName, position, Quaternion::Identity());
    if (hero == nullptr) {
        Log::Error("PlayersSpawner: hero template \"{}\" could not be created; check _prefabName",
                   prefabName);
    }
    return hero;
}

// Sets the seat only: the hero gets no label, skin, strategy or link to the input driver.
GameObject* PlayersSpawner::SpawnAtPosition(int playerID, const std::string& prefabName, bool,
                                            Vector3 position) {
    GameObject* hero = CreateHero(prefabName, position);
    if (hero != nullptr) {
        if (auto* identificator = hero->GetComponent<OnlinePlayerIdentificator>()) {
            identificator->SetID(playerID);
        }
    }
    return hero;
}

Vector3 PlayersSpawner::GetSavedPosition(int playerID) const {
    const auto found = _savedPositionsMaster.find(playerID);
    if (found == _savedPositionsMaster.end()) {
        Log::Error("PlayersSpawner: seat {} was never placed; its saved position reads as zero",
                   playerID);
        // A seat can really stand at zero, so only the log tells the two cases apart. On a client
        // that never calculated positions, every seat ends here.
        return Vector3::Zero();
    }
    return found->second;
}

void PlayersSpawner::SetUpHero(GameObject& hero, int seat, const std::string& nickname, int team,
                               int skin) {
    // AdoptHeroes finds a hero's roster entry by this ID, so its absence is logged, while a
    // missing label or animation is passed over silently.
    if (auto* identificator = hero.GetComponent<OnlinePlayerIdentificator>()) {
        identificator->SetID(seat);
    } else {
        Log::Error(
            "PlayersSpawner: hero \"{}\" has no OnlinePlayerIdentificator; add one to the "
            "hero template",
            hero.Name());
    }
    if (auto* label = hero.GetComponentInChildren<InGamePlayerNicknameController>()) {
        label->SetupAllPlayers(nickname, team);
    }
    if (auto* animation = hero.GetComponent<AnimationController>()) {
        animation->SetupAllPlayers(skin);
    }
}
