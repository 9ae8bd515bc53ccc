#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "heroes/BotJumpAreas.h"
#include "heroes/BotMoveLogic.h"
#include "match/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsCallbacks.h"

class BotBody;
class CharacterMoveController;
class Collider2D;
class PlayersSpawner;

// A hero's driver by a movement strategy. The spawner adds one to the master client's copy of
// each bot hero; the autopilot adds one to its own hero and drives it through the stick
// (DriveThrough). Idle until its round starts; then, every physics step, it hands its strategy
// the centre of the hero's first collider and the body it drives. The hero's jump areas
// (BotJumpAreas) make it jump.
class BotController : public Component, public RoundBot, public PhysicsCallbacks {
public:
    // Looks up the hero's move controller and first collider.
    void Start() override;
    // Steps the strategy once the round runs, after asking again for the jump of a jump area
    // that the hero still overlaps.
    void FixedUpdate() override;
    // Starts the jump of a "BotJumpArea" entered (a bot's on the master client only).
    void OnTriggerEnter2D(Collider2D& other) override;

    // Starts driving (the round controller calls this on the master when the round starts).
    void StartGame() override;
    bool IsGameStarted() const { return _isGameStarted; }

    // Drives `body` instead of the hero's move controller, by the strategy that `spawner` makes
    // for a seat of `team` at `level`. The strategy's chances, from its making on, come from a
    // generator of the driver's own seeded with `seed`, so that the game's own draws stay as
    // they would be without this driver.
    void DriveThrough(std::unique_ptr<BotBody> body, const PlayersSpawner& spawner, int team,
                      BotLevel level, uint64_t seed);

    // The strategy; set by the spawner (or the autopilot).
    std::unique_ptr<BotMoveLogic> MoveLogic;

private:
    // The body the strategy drives: the one given, else the hero's move controller.
    BotBody* Body();
    // Starts a routine that waits out `jump`'s delay and then asks the body for the jump.
    void StartJump(std::optional<BotJumpAreas::Jump> jump);
    Routine JumpRoutine(float multiplier, float delay);
    BotLevel Level() const;

    BotJumpAreas _jumpAreas;
    Ref<CharacterMoveController> _moveController;
    std::unique_ptr<BotBody> _body;
    // The driver's own generator (DriveThrough); none: the app's.
    std::optional<Random> _random;
    bool _isGameStarted = false;
    Ref<Collider2D> _collider;
};
