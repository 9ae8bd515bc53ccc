#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <functional>
#include <vector>

#include "platform/physics/RaycastHit2D.h"

// Shape sweeps against the fixtures of a world (internal to this module). Box2D's own shape
// cast misreports shapes that already touch at the start and stops short of polygons by their
// skin, so sweeps run by conservative advancement on the true shapes (polygons without skin).
namespace ShapeCast {

// Casts stop this far (world units) before the surface they meet; shapes closer than this at
// the start are in contact.
constexpr float ContactGap = 0.001f;

// Sweeps world-space `shape` by `translation` and returns every fixture that `accept` admits,
// nearest first.
std::vector<RaycastHit2D> CastAll(const b2World& world, const b2Shape& shape, b2Vec2 translation,
                                  const std::function<bool(b2Fixture&)>& accept);

}  // namespace ShapeCast
