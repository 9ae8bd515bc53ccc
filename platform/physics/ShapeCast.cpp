#include "platform/physics/ShapeCast.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ShapeCast {
namespace {

constexpr int MaxIterations = 32;
// Relative closing speed below which a sweep counts as running along a surface.
constexpr float ParallelTolerance = 1e-4f;

struct Sweep {
    float Fraction = 0.0f;
    b2Vec2 Point;
    b2Vec2 Normal;
};

// A shape as a core and a radius around it. Polygons lose Box2D's skin and are shrunk by
// ContactGap with that as their radius, so that shapes in exact contact still have separate
// cores and a normal between them.
class Core {
public:
    explicit Core(const b2Shape& shape) {
        if (shape.GetType() != b2Shape::e_polygon) {
            _proxy.Set(&shape, 0);
            _radius = _proxy.m_radius;
            return;
        }
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        int count = polygon.m_count;
        for (int i = 0; i < count; ++i) {
            const b2Vec2& before = polygon.m_normals[(i + count - 1) % count];
            const b2Vec2& after = polygon.m_normals[i];
            // Moves the vertex inward so that both of its edges move by ContactGap.
            _vertices[i] = polygon.m_vertices[i] -
                           (ContactGap / (1.0f + b2Dot(before, after))) * (before + after);
        }
        _proxy.Set(_vertices, count, ContactGap);
        _radius = ContactGap;
    }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    const b2DistanceProxy& Proxy() const { return _proxy; }
    float Radius() const { return _radius; }

private:
    b2Vec2 _vertices[b2_maxPolygonVertices];
    b2DistanceProxy _proxy;
    float _radius = 0.0f;
};

// Where moving shape `a` (world space, displaced by t * translation) first comes within
// ContactGap of `b`. The distance of two convex shapes under translation is convex in t, so
// each step to the root of its tangent never passes the first contact.
std::optional<Sweep> SweepPair(const Core& a, const Core& b, const b2Transform& transformB,
                               b2Vec2 translation) {
    b2DistanceInput input;
    input.proxyA = a.Proxy();
    input.proxyB = b.Proxy();
    input.transformA.SetIdentity();
    input.transformB = transformB;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    float length = translation.Length();
    float t = 0.0f;
    for (int i = 0; i < MaxIterations; ++i) {
        input.transformA.p = t * translation;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        if (output.distance <= b2_epsilon) {
            // The cores overlap: deep in contact, whatever the direction.
            b2Vec2 normal = -translation;
            normal.Normalize();
            return Sweep{t, output.pointB, normal};
        }
        b2Vec2 away = (1.0f / output.distance) * (output.pointA - output.pointB);
        float gap = output.distance - a.Radius() - b.Radius();
        float closing = -b2Dot(translation, away);
        if (gap < ContactGap) {
            // In contact at the start: a sweep away from the surface or along it is free.
            if (t == 0.0f && length > 0.0f && closing <= ParallelTolerance * length) {
                return std::nullopt;
            }
            return Sweep{t, output.pointB + b.Radius() * away, away};
        }
        if (length == 0.0f || closing <= 0.0f) {
            return std::nullopt;
        }
        t += (gap - 0.5f * ContactGap) / closing;
        if (t > 1.0f) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

class Candidates : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        Found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> Found;
};

}  // namespace

std::vector<RaycastHit2D> CastAll(const b2World& world, const b2Shape& shape, b2Vec2 translation,
                                  const std::function<bool(b2Fixture&)>& accept) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB start;
    shape.ComputeAABB(&start, identity, 0);
    b2AABB swept;
    swept.lowerBound = b2Min(start.lowerBound, start.lowerBound + translation);
    swept.upperBound = b2Max(start.upperBound, start.upperBound + translation);
    swept.lowerBound -= b2Vec2(ContactGap, ContactGap);
    swept.upperBound += b2Vec2(ContactGap, ContactGap);

    Candidates candidates;
    world.QueryAABB(&candidates, swept);

    Core moving(shape);
    float length = translation.Length();
    std::vector<RaycastHit2D> found;
    for (b2Fixture* fixture : candidates.Found) {
        if (!accept(*fixture)) {
            continue;
        }
        Core other(*fixture->GetShape());
        std::optional<Sweep> sweep =
            SweepPair(moving, other, fixture->GetBody()->GetTransform(), translation);
        if (!sweep) {
            continue;
        }
        RaycastHit2D hit;
        hit.Collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        hit.Point = {sweep->Point.x, sweep->Point.y};
        hit.Normal = {sweep->Normal.x, sweep->Normal.y};
        hit.Fraction = sweep->Fraction;
        hit.Distance = sweep->Fraction * length;
        found.push_back(hit);
    }
    std::stable_sort(found.begin(), found.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.Distance < y.Distance;
    });
    return found;
}

}  // namespace ShapeCast
