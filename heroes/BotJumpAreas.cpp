/*
 * Remembers the jump areas a hero has entered and turns them into jump requests. Enter answers a
 * trigger contact at once, while Again repeats the request of the oldest area still overlapped.
 * Both go through JumpOf, which counts the request in _waiting; the caller has to answer each one
 * with Made, or Again stays silent from then on.
 */
#include "heroes/BotJumpAreas.h"

#include <algorithm>

#include "heroes/BotBody.h"
#include "heroes/BotJumpAreaSettings.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider2D.h"

std::optional<BotJumpAreas::Jump> BotJumpAreas::Enter(Collider2D& other, BotLevel level) {
    if (!other.GetGameObject().CompareTag("BotJumpArea")) {
        return std::nullopt;
    }
    const bool known =
        std::any_of(_areas.begin(), _areas.end(),
                    [&other](const Ref<Collider2D>& area) { return area.Get() == &other; });
    if (!known) {
        // A second contact with a known area adds no entry but still asks for a jump.
        _areas.emplace_back(&other);
    }
    return JumpOf(other, level);
}

std::optional<BotJumpAreas::Jump> BotJumpAreas::Again(const Collider2D* own, const BotBody& body,
                                                      BotLevel level) {
    // Areas are dropped only past this check, so the list can hold ones already left while a jump
    // waits or the body cannot jump.
    if (_waiting != 0 || _areas.empty() || !body.CanJump()) {
        return std::nullopt;
    }
    const Bounds2D bounds = own != nullptr ? own->Bounds() : Bounds2D{};
    std::erase_if(_areas, [&](const Ref<Collider2D>& ref) {
        const Collider2D* area = ref.Get();
        if (own == nullptr || area == nullptr || !area->IsActiveAndEnabled()) {
            return true;
        }
        const Bounds2D other = area->Bounds();
        // Strict comparisons keep an area that merely touches the hero's box: Min.x 3 against
        // Max.x 3 still overlaps.
        return other.Min.x > bounds.Max.x || other.Max.x < bounds.Min.x ||
               other.Min.y > bounds.Max.y || other.Max.y < bounds.Min.y;
    });
    if (_areas.empty()) {
        return std::nullopt;
    }
    return JumpOf(*_areas.front().Get(), level);
}

BotJumpAreas::Jump BotJumpAreas::JumpOf(const Collider2D& area, BotLevel level) {
    Jump jump;
    if (const auto* settings = area.GetComponent<BotJumpAreaSettings>()) {
        jump.Multiplier = settings->JumpPowerMultipler;
        // With a range of (0.2, 0.6) a hard bot waits 0.2 s, an easy one 0.6 s and a normal one a
        // draw between them.
        jump.Delay = level == BotLevel::Hard ? settings->DelayRange.x
                     : level == BotLevel::Easy
                         ? settings->DelayRange.y
                         : Random::Range(settings->DelayRange.x, settings->DelayRange.y);
    }
    ++_waiting;
    return jump;
}
