#pragma once

#include <memory>
#include <vector>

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
// jump after the area's delay with the area's multiplier; while the round runs the contact
// lasts as long as the bot overlaps the area, so that a bot that entered it in the air, or
// lands in it again, jumps once its controller allows.
class BotController : public Component, public RoundBot, public PhysicsCallbacks {
public:
    // Looks up the bot's move controller and first collider.
    void Start() override;
    // Steps the strategy once the round runs, and asks again for the jump of a jump area that
    // the bot still overlaps when no jump of its own is waiting and the bot could jump.
    void FixedUpdate() override;
    // Starts a jump routine on contact with a "BotJumpArea" (master client only).
    void OnTriggerEnter2D(Collider2D& other) override;

    // Starts driving (the round controller calls this on the master when the round starts).
    void StartGame() override;
    bool IsGameStarted() const { return _isGameStarted; }

    // The strategy; set by the spawner.
    std::unique_ptr<BotMoveLogic> MoveLogic;

private:
    // Starts a jump routine with the settings of `area`'s object.
    void StartJump(const Collider2D& area);
    // Waits `delay` seconds, then asks the controller for one jump with `multiplier`.
    Routine JumpRoutine(float multiplier, float delay);
    // The first jump area entered that the bot still overlaps; areas left or gone are dropped.
    const Collider2D* OverlappedJumpArea();

    // Jump areas entered and not yet seen left.
    std::vector<Ref<Collider2D>> _jumpAreas;
    // Jump routines started and not yet finished.
    int _waitingJumps = 0;
    Ref<CharacterMoveController> _moveController;
    bool _isGameStarted = false;
    Ref<Collider2D> _collider;
};
