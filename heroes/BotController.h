#pragma once

#include <memory>

#include "heroes/BotMoveLogic.h"
#include "match/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsCallbacks.h"

class CharacterMoveController;
class Collider2D;

// A bot's driver, added at run time to the master client's copy of a bot hero. Idle until its
// round starts; then, every physics step, it hands its strategy the centre of the bot's first
// collider and the bot's move controller. Contacts with "BotJumpArea" triggers make the bot
// jump after the area's delay with the area's multiplier.
class BotController : public Component, public RoundBot, public PhysicsCallbacks {
public:
    // Looks up the bot's move controller and first collider.
    void Start() override;
    // Steps the strategy once the round runs.
    void FixedUpdate() override;
    // Starts a jump routine on contact with a "BotJumpArea" (master client only).
    void OnTriggerEnter2D(Collider2D& other) override;

    // Starts driving (the round controller calls this on the master when the round starts).
    void StartGame() override;
    bool IsGameStarted() const { return _isGameStarted; }

    // The strategy; set by the spawner.
    std::unique_ptr<BotMoveLogic> MoveLogic;

private:
    // Waits `delay` seconds, then asks the controller for one jump with `multiplier`.
    Routine JumpRoutine(float multiplier, float delay);

    Ref<CharacterMoveController> _moveController;
    bool _isGameStarted = false;
    Ref<Collider2D> _collider;
};
