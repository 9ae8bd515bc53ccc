#include "heroes/RouteIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Points within this distance along the scroll never win.
constexpr float MinAhead = 0.05f;

// A route point's place along the scroll direction s, seen from c.
struct AlongScroll {
    Vector3 Along;
    bool Ahead() const { return Along.x >= 0.0f && Along.y >= 0.0f && Along.z >= 0.0f; }
    float Distance() const { return Along.Magnitude(); }
};

AlongScroll Measure(Vector3 s, Vector3 c, Vector3 q) {
    return {{s.x * (q.x - c.x), s.y * (q.y - c.y), s.z * (q.z - c.z)}};
}

// Whether a point at along-distance `candidate` beats one at `best`.
bool Wins(float candidate, float best) {
    return candidate > MinAhead && (best < MinAhead || best > candidate);
}

// Coordinates this small keep every difference and square finite, so that the along-distance
// keeps its order; larger or non-finite ones go through Scan.
bool Modest(Vector3 v) {
    constexpr float Limit = 1e18f;
    return std::abs(v.x) <= Limit && std::abs(v.y) <= Limit && std::abs(v.z) <= Limit;
}

// The axis (0..2) of a scroll direction of +1 or -1 along one axis and exactly 0 along the
// others; -1 for any other direction. Along such an axis the along-distance of a point is its
// coordinate's difference from the bot's, so it grows in the points' order along the axis and
// never exceeds the straight distance.
int AxisOf(Vector3 s) {
    const float c[3] = {s.x, s.y, s.z};
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (c[i] == 0.0f) {
            continue;
        }
        if (axis >= 0 || std::abs(c[i]) != 1.0f) {
            return -1;
        }
        axis = i;
    }
    return axis;
}

float Coordinate(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

void RouteIndex::Build(std::vector<Vector3> points, Vector3 scroll) {
    _points = std::move(points);
    _scroll = scroll;
    _sorted.clear();
    const int axis = AxisOf(scroll);
    if (axis < 0 || !std::all_of(_points.begin(), _points.end(), Modest)) {
        return;
    }
    _sorted.reserve(_points.size());
    for (size_t i = 0; i < _points.size(); ++i) {
        _sorted.push_back({_points[i], i});
    }
    // Ascending along the scroll: by the coordinate, reversed when the scroll runs backwards.
    const float sign = Coordinate(scroll, axis);
    std::sort(_sorted.begin(), _sorted.end(), [axis, sign](const Entry& a, const Entry& b) {
        return sign * Coordinate(a.Point, axis) < sign * Coordinate(b.Point, axis);
    });
}

Vector3 RouteIndex::Pick(Vector3 from) const {
    if (_sorted.empty() || !Modest(from)) {
        return Scan(_points, _scroll, from);
    }
    // Along the sorted points the ahead ones come last, and among them the along-distance
    // does not fall.
    const Vector3 s = _scroll;
    const auto ahead = std::partition_point(_sorted.begin(), _sorted.end(), [&](const Entry& e) {
        return !Measure(s, from, e.Point).Ahead();
    });
    const auto past = std::partition_point(ahead, _sorted.end(), [&](const Entry& e) {
        return !(Measure(s, from, e.Point).Distance() > MinAhead);
    });
    // Scan's order matters when no point is past the margin, or when the first point ahead
    // in creation order may stand exactly on it (then nothing replaces it).
    if (past == _sorted.end() ||
        (past != ahead && Measure(s, from, std::prev(past)->Point).Distance() == MinAhead)) {
        return Scan(_points, _scroll, from);
    }
    // The nearest along the scroll past the margin wins; at an equal along-distance the one
    // straight nearest, and of those the first created.
    const float nearest = Measure(s, from, past->Point).Distance();
    const Entry* best = &*past;
    float bestStraight = (best->Point - from).Magnitude();
    for (auto e = std::next(past);
         e != _sorted.end() && Measure(s, from, e->Point).Distance() == nearest; ++e) {
        const float straight = (e->Point - from).Magnitude();
        if (straight < bestStraight || (straight == bestStraight && e->Order < best->Order)) {
            best = &*e;
            bestStraight = straight;
        }
    }
    return best->Point;
}

Vector3 RouteIndex::Scan(std::span<const Vector3> points, Vector3 scroll, Vector3 from) {
    const Vector3 c = from;
    Vector3 target = c;
    bool first = true;
    bool bestAhead = false;
    float bestDistance = 0.0f;
    for (const Vector3 q : points) {
        const AlongScroll candidate = Measure(scroll, c, q);
        if (first) {
            first = false;
            target = q;
            bestAhead = candidate.Ahead();
            bestDistance = candidate.Distance();
            continue;
        }
        if (!candidate.Ahead()) {
            continue;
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
    }
    return target;
}
