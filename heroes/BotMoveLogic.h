#pragma once

#include "match/BotLevel.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class BotBody;
class Scene;

// A bot's movement strategy: a plain object (not a component) stepped by its BotController
// every physics step. Subclasses pick a target from tagged scene objects and either use the
// two primitives below, which turn a target into a force with obstacle probing and jump
// decisions, or drive the controller directly.
class BotMoveLogic {
public:
    // Highest rise (units) that a side-moving bot tries to reach by jumping.
    static constexpr float JumpHeight = 2.0f;
    // Horizontal reach (units) of such a jump; with JumpHeight it gives the jump slope.
    static constexpr float JumpLenghtX = 4.0f;

    // Draws Speed from the running app's generator, in [0.6, 0.8].
    BotMoveLogic();
    virtual ~BotMoveLogic() = default;
    BotMoveLogic(const BotMoveLogic&) = delete;
    BotMoveLogic& operator=(const BotMoveLogic&) = delete;

    // One physics step of the bot at `currentPosition`; the base does nothing.
    virtual void Step(Vector3 currentPosition, BotBody& body);

    // Plays at `level` from now on. Normal keeps the strategy as it was made; easy bots move at
    // three quarters of their speed, hard bots a quarter of a full stick faster (never beyond
    // it), and each strategy tunes its own reactions (ApplyLevel).
    void SetLevel(BotLevel level);
    BotLevel Level() const { return _level; }

    // Side-view movement: horizontal forces only, height gained by jumping.
    bool OnlySideMoving = false;
    // Length of the move vector per second, before the controller's force factor.
    float Speed = 0.7f;

    // The most a move vector may be long per second: a hero's full stick.
    static constexpr float FullStick = 1.0f;

protected:
    // A strategy's own part of SetLevel (not called for Normal); the base does nothing.
    virtual void ApplyLevel(BotLevel level);

    // Heads for `movePoint`: jumps where a side-moving bot needs to, then applies the force
    // (side-moving) or the first free direction of the detour search.
    void MoveToPoint(Vector3 currentPosition, Vector3 movePoint, BotBody& body);
    // Moves along `moveVector` (any length) with the detour search.
    void MoveVector(Vector3 currentPosition, Vector3 moveVector, BotBody& body);

    // (to - from) normalised; zero when its length is 0.00001 or less.
    static Vector3 DirectionTo(Vector3 from, Vector3 to);
    // `v` normalised; zero when its length is 0.00001 or less.
    static Vector3 Normalized(Vector3 v);
    // The scene the bot lives in (for tag searches).
    static Scene& SceneOf(BotBody& body);

private:
    BotLevel _level = BotLevel::Normal;

    // Applies `move` when the probe along it is free, else the first free of ten rotated tries
    // (18·r radians, r = 1..10); stops when all are blocked. A hard bot first slides along what
    // blocks it; a hard side-moving one jumps and presses on instead.
    void DetourMove(Vector3 currentPosition, Vector3 move, float probeLength, BotBody& body);
};

// A probe ray of the bots: sees only colliders on physics layer 0.
bool BotProbe(Vector2 origin, Vector2 direction, float distance);
