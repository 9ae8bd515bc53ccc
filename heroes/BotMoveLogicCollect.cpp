/*
 * Picks one tagged object per step and heads for it with MoveToPoint. Starting from the first
 * object found, a later one replaces the target when its distance, less a bonus for the one
 * remembered in _currentPoint, is smaller. With nothing found the target is the bot's own
 * position, which makes MoveToPoint stop the body.
 */
#include "heroes/BotMoveLogicCollect.h"

#include "heroes/BotBody.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "scenery/Lifetime.h"

BotMoveLogicCollect::BotMoveLogicCollect() : _reactionTime(Random::Range(0.2f, 0.4f)) {}

void BotMoveLogicCollect::ApplyLevel(BotLevel level) {
    // Scales the value already drawn: 0.3 s becomes 0.15 s for a hard bot and 0.45 s for an easy
    // one. A second call would scale it again.
    _reactionTime *= level == BotLevel::Hard ? 0.5f : 1.5f;
}

void BotMoveLogicCollect::Step(Vector3 currentPosition, BotBody& body) {
    const Vector3 c = currentPosition;
    std::vector<GameObject*> found = SceneOf(body).FindGameObjectsWithTag(TagToCollect);
    Vector3 target = c;
    if (!found.empty()) {
        // The first object found is taken without tests; the others must beat it.
        target = found.front()->GetTransform().Position();
        for (size_t i = 1; i < found.size(); ++i) {
            GameObject& candidate = *found[i];
            const Lifetime* lifetime = candidate.GetComponent<Lifetime>();
            // A candidate without a Lifetime counts as noticed at once.
            if (lifetime != nullptr && lifetime->GetTime() < _reactionTime) {
                continue;  // not noticed yet
            }
            const Vector3 position = candidate.GetTransform().Position();
            const float distance = (c - position).Magnitude();
            const float score = candidate.GetHandle() == _currentPoint ? CurrentPointScore : 0.0f;
            // The remembered object at distance 5 scores 5 - 2 = 3 and so beats a target 4 units
            // away. A candidate exactly at the bot is passed over.
            if (distance > 0.0f && distance + score < (c - target).Magnitude()) {
                target = position;
                _currentPoint = candidate.GetHandle();
            }
        }
    }
    MoveToPoint(c, target, body);
}
