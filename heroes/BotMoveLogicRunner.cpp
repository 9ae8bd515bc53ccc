#include "heroes/BotMoveLogicRunner.h"

#include <cmath>

#include "heroes/CharacterMoveController.h"
#include "platform/engine/Scene.h"
#include "scenery/SceneMover.h"

namespace {

// A route point's place along the scroll direction s, seen from c.
struct AlongScroll {
    bool Ahead = false;
    float Distance = 0.0f;
};

AlongScroll Measure(Vector3 s, Vector3 c, Vector3 q) {
    const Vector3 along{s.x * (q.x - c.x), s.y * (q.y - c.y), s.z * (q.z - c.z)};
    return {along.x >= 0.0f && along.y >= 0.0f && along.z >= 0.0f, along.Magnitude()};
}

// Whether a point at along-distance `candidate` beats one at `best`; points within 0.05
// units never win.
bool Wins(float candidate, float best) {
    constexpr float MinAhead = 0.05f;
    return candidate > MinAhead && (best < MinAhead || best > candidate);
}

}  // namespace

void BotMoveLogicRunner::Step(Vector3 currentPosition, CharacterMoveController& moveController) {
    const Vector3 c = currentPosition;
    Scene& scene = SceneOf(moveController);
    std::vector<GameObject*> points = scene.FindGameObjectsWithTag("BotMovePoint");
    Vector3 scroll{1.0f, 0.0f, 0.0f};
    if (const SceneMover* mover = scene.FindObjectOfType<SceneMover>()) {
        scroll = mover->GetDirection();
    }

    Vector3 target = c;
    if (!points.empty()) {
        target = points.front()->GetTransform().Position();
        AlongScroll best = Measure(scroll, c, target);
        for (size_t i = 1; i < points.size(); ++i) {
            const Vector3 q = points[i]->GetTransform().Position();
            const AlongScroll candidate = Measure(scroll, c, q);
            if (!candidate.Ahead) {
                continue;
            }
            bool take = !best.Ahead || Wins(candidate.Distance, best.Distance);
            if (!take && candidate.Distance == best.Distance) {
                take = Wins((q - c).Magnitude(), (target - c).Magnitude());
            }
            if (take) {
                target = q;
                best = candidate;
            }
        }
    }
    MoveVector(c, DirectionTo(c, target), moveController);
}
