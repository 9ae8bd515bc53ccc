#pragma once

#include <cstdint>
#include <vector>

#include "heroes/RouteIndex.h"

class Scene;
class Transform;

// The route points ("BotMovePoint") of an app's scene and the scroll direction, as the runner
// bots pick from them; one per app, shared by its bots. The points are read once per physics
// step, at the first pick of the step: what changes them during a step's FixedUpdate is seen
// from the next step. Outside a physics step every pick reads them again. The index is rebuilt
// only when a point was added, removed or moved, or the scroll changed.
class SceneRoute {
public:
    // The route of the current app's scene, read for the running physics step.
    static const RouteIndex& Current(Scene& scene);

private:
    void Refresh(Scene& scene);

    // One route point as the index was built from it: its transform, the object's creation
    // order and the transform's version then.
    struct Source {
        const Transform* Point = nullptr;
        uint64_t Created = 0;
        uint64_t Version = 0;
        bool operator==(const Source&) const = default;
    };
    std::vector<Source> _sources;
    Vector3 _scroll;
    RouteIndex _route;
    bool _read = false;
    uint64_t _readInStep = 0;  // the physics step the points were last read in
};
