#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/Vector3.h"

// Picks the route point a runner bot heads for: of the points in creation order, the nearest
// ahead along the scroll direction, where a point within 0.05 units along it never wins (Scan
// says exactly which). When the scroll runs along one axis the points are kept sorted along
// it, so that a pick looks at the few points just past that margin instead of at all of them;
// the pick is the same point Scan gives.
class RouteIndex {
public:
    // Keeps `points` (world positions in creation order) for picks along `scroll`.
    void Build(std::vector<Vector3> points, Vector3 scroll);
    // Scan(points, scroll, from) of the built points and scroll direction.
    Vector3 Pick(Vector3 from) const;

    // The first point is taken without tests; a later one replaces the choice when it is ahead
    // (every component of scroll * (point - from) non-negative) and the choice is not, or when
    // it is nearer along the scroll but past 0.05 units while the choice is not past them or
    // farther; at an equal distance along the scroll the straight distance decides the same
    // way. `from` when there are no points.
    static Vector3 Scan(std::span<const Vector3> points, Vector3 scroll, Vector3 from);

private:
    struct Entry {
        Vector3 Point;
        size_t Order;  // place in creation order
    };
    std::vector<Vector3> _points;
    Vector3 _scroll;
    // The points ordered by their distance along the scroll, when it runs along one axis and
    // every coordinate is modest; empty otherwise.
    std::vector<Entry> _sorted;
};
