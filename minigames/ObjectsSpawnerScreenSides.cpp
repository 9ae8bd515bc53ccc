/*
 * Picks one enabled edge of a fixed frame around the world origin and network-creates an object
 * somewhere on it, facing inward. Spawn rebuilds the list of edges from the four flags, draws one
 * entry and hands its segment to SpawnArea, while AngleFromUp turns the inward direction into a
 * rotation about z.
 */
#include "minigames/ObjectsSpawnerScreenSides.h"

#include <cmath>
#include <numbers>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

// The signed angle in degrees about z from the world's up direction to `direction`.
float AngleFromUp(Vector3 direction) {
    // With up as (0, 1) the cross product reduces to -dx and the dot product to dy. Direction (1,
    // 0) gives atan2(-1, 0), so -90 degrees; (0, -1) gives a half turn.
    const float cross = -direction.x;  // (0, 1) x (dx, dy)
    const float dot = direction.y;
    return std::atan2(cross, dot) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

GameObject* ObjectsSpawnerScreenSides::Spawn() {
    // Cleared first because the list is a member and would otherwise gain duplicates with each
    // call.
    _variants.clear();
    if (_left) {
        _variants.push_back({{-12.0f, -1.6f, 0.0f}, {-12.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    }
    if (_right) {
        _variants.push_back({{12.0f, -1.6f, 0.0f}, {12.0f, 2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}});
    }
    if (_top) {
        _variants.push_back({{-7.0f, 7.0f, 0.0f}, {7.0f, 7.0f, 0.0f}, {0.0f, -1.0f, 0.0f}});
    }
    if (_bottom) {
        _variants.push_back({{-7.0f, -7.0f, 0.0f}, {7.0f, -7.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    }
    if (_variants.empty()) {
        Log::Error("ObjectsSpawnerScreenSides on \"{}\": no side set; nothing spawned",
                   GetGameObject().Name());
        return nullptr;
    }
    const Variant& variant =
        _variants[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(_variants.size())))];
    return SpawnArea(variant.Start, variant.End, Quaternion::FromZ(AngleFromUp(variant.Direction)));
}

GameObject* ObjectsSpawnerScreenSides::SpawnArea(Vector3 totalStartPoint, Vector3 totalEndPoint,
                                                 Quaternion rotation) {
    // One axis of each segment has equal ends, so the point varies only along the edge.
    const float x = Random::Range(totalStartPoint.x, totalEndPoint.x);
    const float y = Random::Range(totalStartPoint.y, totalEndPoint.y);
    return NetworkCreate(GetObjectName(), {x, y, 0.0f}, rotation);
}

void ObjectsSpawnerScreenSides::Fields(FieldVisitor& fields) {
    ObjectsSpawner::Fields(fields);
    fields("_left", _left);
    fields("_right", _right);
    fields("_top", _top);
    fields("_bottom", _bottom);
}
