#include "heroes/BotMoveLogicRunner.h"

#include <cmath>

#include "heroes/BotBody.h"
#include "platform/engine/Scene.h"
#include "scenery/SceneMover.h"

namespace {

// A route point's place along the scroll direction s, seen from c; the distance is worked out
// only on request, since most points are passed over for being behind.
struct AlongScroll {
    Vector3 Along;
    bool Ahead() const { return Along.x >= 0.0f && Along.y >= 0.0f && Along.z >= 0.0f; }
    float Distance() const { return Along.Magnitude(); }
};

AlongScroll Measure(Vector3 s, Vector3 c, Vector3 q) {
    return {{s.x * (q.x - c.x), s.y * (q.y - c.y), s.z * (q.z - c.z)}};
}

// Whether a point at along-distance `candidate` beats one at `best`; points within 0.05
// units never win.
bool Wins(float candidate, float best) {
    constexpr float MinAhead = 0.05f;
    return candidate > MinAhead && (best < MinAhead || best > candidate);
}

}  // namespace

void BotMoveLogicRunner::Step(Vector3 currentPosition, BotBody& body) {
    const Vector3 c = currentPosition;
    Scene& scene = SceneOf(body);
    Vector3 scroll{1.0f, 0.0f, 0.0f};
    if (const SceneMover* mover = scene.FindObjectOfType<SceneMover>()) {
        scroll = mover->GetDirection();
    }

    // The first point is taken without tests; the others must beat it.
    Vector3 target = c;
    bool first = true;
    bool bestAhead = false;
    float bestDistance = 0.0f;
    scene.ForEachWithTag("BotMovePoint", [&](const GameObject& point) {
        const Vector3 q = point.GetTransform().Position();
        const AlongScroll candidate = Measure(scroll, c, q);
        if (first) {
            first = false;
            target = q;
            bestAhead = candidate.Ahead();
            bestDistance = candidate.Distance();
            return;
        }
        if (!candidate.Ahead()) {
            return;
        }
        const float distance = candidate.Distance();
        bool take = !bestAhead || Wins(distance, bestDistance);
        if (!take && distance == bestDistance) {
            take = Wins((q - c).Magnitude(), (target - c).Magnitude());
        }
        if (take) {
            target = q;
            bestAhead = true;
            bestDistance = distance;
        }
    });
    MoveVector(c, DirectionTo(c, target), body);
}
