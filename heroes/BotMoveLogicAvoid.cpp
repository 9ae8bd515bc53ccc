#include "heroes/BotMoveLogicAvoid.h"

#include "heroes/BotBody.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

BotMoveLogicAvoid::BotMoveLogicAvoid() : DistanceToAvoid(Random::Range(3.0f, 6.0f)) {}

void BotMoveLogicAvoid::ApplyLevel(BotLevel level) {
    if (level == BotLevel::Easy) {
        DistanceToAvoid -= 1.0f;
    }
}

void BotMoveLogicAvoid::Step(Vector3 currentPosition, BotBody& body) {
    const Vector3 c = currentPosition;
    Scene& scene = SceneOf(body);
    Vector3 away;
    for (const char* tag : ThreatTags) {
        scene.ForEachWithTag(tag, [&](const GameObject& threat) {
            const Vector3 offset = threat.GetTransform().Position() - c;
            const float distance = offset.Magnitude();
            // A threat exactly at the bot gives no direction to flee in.
            if (distance <= DistanceToAvoid && distance > 0.0f) {
                // A hard bot minds the nearest threats most: each weighs 1 / distance.
                const float weight = Level() == BotLevel::Hard ? 1.0f / distance : 1.0f;
                away += offset * (-weight / distance);
            }
        });
    }
    MoveVector(c, Normalized(away), body);
}
