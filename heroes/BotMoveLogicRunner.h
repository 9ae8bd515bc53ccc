#pragma once

#include <cstdint>
#include <vector>

#include "heroes/BotMoveLogic.h"
#include "heroes/RouteIndex.h"

class Transform;

// Heads for the route point ("BotMovePoint") nearest ahead along the scene's scroll
// direction; a point within 0.05 units along it never wins (RouteIndex::Scan).
class BotMoveLogicRunner : public BotMoveLogic {
public:
    // Picks the target and moves towards it with MoveVector.
    void Step(Vector3 currentPosition, BotBody& body) override;

private:
    // One route point as the index was built from it: its transform, the object's creation
    // order and the transform's version then. A new, moved or vanished point rebuilds the index.
    struct Source {
        const Transform* Point = nullptr;
        uint64_t Created = 0;
        uint64_t Version = 0;
        bool operator==(const Source&) const = default;
    };
    std::vector<Source> _sources;
    Vector3 _scroll;
    RouteIndex _route;
};
