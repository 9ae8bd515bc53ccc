#include "heroes/BotController.h"

#include <algorithm>
#include <utility>

#include "heroes/CharacterMoveController.h"
#include "heroes/PlayersSpawner.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Lends a driver's own generator to the app for a scope (nothing without one).
class OwnDraws {
public:
    explicit OwnDraws(std::optional<Random>& own) : _own(own) { Swap(); }
    ~OwnDraws() { Swap(); }
    OwnDraws(const OwnDraws&) = delete;
    OwnDraws& operator=(const OwnDraws&) = delete;

private:
    void Swap() {
        if (_own) {
            std::swap(*_own, App::Require().GetRandom());
        }
    }
    std::optional<Random>& _own;
};

}  // namespace

void BotController::Start() {
    _moveController = GetComponent<CharacterMoveController>();
    _collider = GetComponent<Collider2D>();
    if (!_moveController || !_collider) {
        Log::Error(
            "BotController on \"{}\": the hero needs a CharacterMoveController and a 2D "
            "collider; the driver stays idle",
            GetGameObject().Name());
    }
}

void BotController::StartGame() {
    _isGameStarted = true;
}

void BotController::DriveThrough(std::unique_ptr<BotBody> body, const PlayersSpawner& spawner,
                                 int team, BotLevel level, uint64_t seed) {
    _body = std::move(body);
    _random.emplace(seed);
    OwnDraws draws(_random);
    MoveLogic = spawner.CreateSeatMoveLogic(team, level);
}

BotBody* BotController::Body() {
    if (_body) {
        return _body.get();
    }
    return _moveController.Get();
}

BotLevel BotController::Level() const {
    return MoveLogic ? MoveLogic->Level() : BotLevel::Normal;
}

void BotController::FixedUpdate() {
    BotBody* body = Body();
    if (!_isGameStarted || body == nullptr) {
        return;
    }
    OwnDraws draws(_random);
    Collider2D* collider = _collider.Get();
    StartJump(_jumpAreas.Again(collider, *body, Level()));
    if (!MoveLogic || !_moveController || collider == nullptr) {
        return;
    }
    // A body that acts late is steered from where the hero will be when it acts. A side runner
    // is not: its jumps are asked early already, and a lead would ask them twice as early.
    Vector2 at = collider->Bounds().Center();
    const auto* rigidbody = GetComponent<Rigidbody2D>();
    if (rigidbody != nullptr && !MoveLogic->OnlySideMoving) {
        at = at + rigidbody->Velocity() * body->Latency();
    }
    MoveLogic->Step(Vector3(at), *body);
}

void BotController::OnTriggerEnter2D(Collider2D& other) {
    // A bot's areas count on the master client, which runs the bots; a driver given a body
    // drives the local player's own hero.
    if (!_body && !Network::IsMasterClient()) {
        return;
    }
    OwnDraws draws(_random);
    StartJump(_jumpAreas.Enter(other, Level()));
}

void BotController::StartJump(std::optional<BotJumpAreas::Jump> jump) {
    if (jump) {
        // A body that acts late asks early, by as much as it is late.
        const BotBody* body = Body();
        const float late = body != nullptr ? body->Latency() : 0.0f;
        StartRoutine(JumpRoutine(jump->Multiplier, std::max(0.0f, jump->Delay - late)));
    }
}

Routine BotController::JumpRoutine(float multiplier, float delay) {
    co_await WaitForSeconds{delay};
    _jumpAreas.Made();
    if (BotBody* body = Body()) {
        body->Jump(multiplier);
    }
}
