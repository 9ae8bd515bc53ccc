/*
 * Gives callers a shared route index and does work in two stages: Current decides whether the
 * points must be read again, and Refresh decides whether what it read calls for a new index.
 * Reading compares a small record per point and stores nothing while all match.
 */
#include "heroes/SceneRoute.h"

#include <bit>

#include "platform/engine/App.h"
#include "platform/engine/Scene.h"
#include "scenery/SceneMover.h"

namespace {

// Compares bit patterns, so a NaN matches itself and does not force a rebuild at each read, while
// 0.0 and -0.0 count as different.
bool SameBits(Vector3 a, Vector3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

const RouteIndex& SceneRoute::Current(Scene& scene) {
    App& app = scene.GetApp();
    SceneRoute& route = app.State<SceneRoute>();
    const Time::State& time = app.GetTimeState();
    // A read outside a step leaves _read false, so the next pick inside a step reads afresh even
    // if the step number matches.
    if (!time.InFixedStep || !route._read || route._readInStep != time.FixedSteps) {
        route.Refresh(scene);
        route._read = time.InFixedStep;
        route._readInStep = time.FixedSteps;
    }
    return route._route;
}

void SceneRoute::Refresh(Scene& scene) {
    Vector3 scroll{1.0f, 0.0f, 0.0f};
    if (const SceneMover* mover = scene.FindObjectOfType<SceneMover>()) {
        scroll = mover->GetDirection();
    }

    // The points rarely change: the index is checked against them and rebuilt when they did.
    bool same = SameBits(scroll, _scroll);
    size_t count = 0;
    scene.ForEachWithTag("BotMovePoint", [&](const GameObject& point) {
        const Source source{&point.GetTransform(), point.CreationOrder(),
                            point.GetTransform().Version()};
        same = same && count < _sources.size() && _sources[count] == source;
        ++count;
    });
    // The count catches removals at the end of the list: with 4 stored and 3 seen, every
    // comparison succeeds, yet the index must be rebuilt.
    if (same && count == _sources.size()) {
        return;
    }
    _sources.clear();
    std::vector<Vector3> points;
    scene.ForEachWithTag("BotMovePoint", [&](const GameObject& point) {
        const Transform& transform = point.GetTransform();
        _sources.push_back({&transform, point.CreationOrder(), transform.Version()});
        points.push_back(transform.Position());
    });
    _scroll = scroll;
    _route.Build(std::move(points), scroll);
}
