#include "heroes/BotController.h"

#include <algorithm>

#include "heroes/BotJumpAreaSettings.h"
#include "heroes/CharacterMoveController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider2D.h"

void BotController::Start() {
    _moveController = GetComponent<CharacterMoveController>();
    _collider = GetComponent<Collider2D>();
    if (!_moveController || !_collider) {
        Log::Error(
            "BotController on \"{}\": the bot hero needs a CharacterMoveController and a 2D "
            "collider; the bot stays idle",
            GetGameObject().Name());
    }
}

void BotController::StartGame() {
    _isGameStarted = true;
}

void BotController::FixedUpdate() {
    if (!_isGameStarted) {
        return;
    }
    CharacterMoveController* moveController = _moveController.Get();
    // Areas are only ever entered on the master client (see OnTriggerEnter2D). A jump is asked
    // for again only when the controller would take it.
    if (_waitingJumps == 0 && !_jumpAreas.empty() && moveController != nullptr &&
        moveController->CanJump()) {
        if (const Collider2D* area = OverlappedJumpArea()) {
            StartJump(*area);
        }
    }
    Collider2D* collider = _collider.Get();
    if (!MoveLogic || moveController == nullptr || collider == nullptr) {
        return;
    }
    MoveLogic->Step(Vector3(collider->Bounds().Center()), *moveController);
}

void BotController::OnTriggerEnter2D(Collider2D& other) {
    if (!other.GetGameObject().CompareTag("BotJumpArea") || !Network::IsMasterClient()) {
        return;
    }
    const bool known =
        std::any_of(_jumpAreas.begin(), _jumpAreas.end(),
                    [&other](const Ref<Collider2D>& area) { return area.Get() == &other; });
    if (!known) {
        _jumpAreas.emplace_back(&other);
    }
    StartJump(other);
}

const Collider2D* BotController::OverlappedJumpArea() {
    const Collider2D* own = _collider.Get();
    const Bounds2D bounds = own != nullptr ? own->Bounds() : Bounds2D{};
    std::erase_if(_jumpAreas, [&](const Ref<Collider2D>& ref) {
        const Collider2D* area = ref.Get();
        if (own == nullptr || area == nullptr || !area->IsActiveAndEnabled()) {
            return true;
        }
        const Bounds2D other = area->Bounds();
        return other.Min.x > bounds.Max.x || other.Max.x < bounds.Min.x ||
               other.Min.y > bounds.Max.y || other.Max.y < bounds.Min.y;
    });
    return _jumpAreas.empty() ? nullptr : _jumpAreas.front().Get();
}

void BotController::StartJump(const Collider2D& area) {
    float multiplier = 1.0f;
    float delay = 0.0f;
    if (const auto* settings = area.GetComponent<BotJumpAreaSettings>()) {
        multiplier = settings->JumpPowerMultipler;
        // A hard bot jumps as early as the area allows, an easy one as late.
        const BotLevel level = MoveLogic ? MoveLogic->Level() : BotLevel::Normal;
        delay = level == BotLevel::Hard ? settings->DelayRange.x
                : level == BotLevel::Easy
                    ? settings->DelayRange.y
                    : Random::Range(settings->DelayRange.x, settings->DelayRange.y);
    }
    ++_waitingJumps;
    StartRoutine(JumpRoutine(multiplier, delay));
}

Routine BotController::JumpRoutine(float multiplier, float delay) {
    co_await WaitForSeconds{delay};
    --_waitingJumps;
    if (CharacterMoveController* moveController = _moveController.Get()) {
        moveController->Jump(multiplier);
    }
}
