/*
 * Turns flat shapes into coloured triangles for SDL and converts colours to SDL's byte form.
 * Shapes either go through FillConvex or gather their own triangles, and both ways end in
 * DrawVertices; axis-aligned boxes use SDL's rectangle fill instead. The curved Local forms build
 * their points in local units, pick the number of segments from the size in pixels, and send each
 * point through Placement::Map. `_vertices` is scratch space shared by the fills: whoever uses it
 * clears it, adds its points and draws, so no other fill may start between those steps.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Segments of a full circle of `radius` pixels: smooth at any size, cheap when small.
int Segments(float radius) {
    // A radius of 50 gives 40 segments; 10 would give 8 and is raised to 12, and 200 would give
    // 160 and is cut to 96.
    return std::clamp(static_cast<int>(radius * 0.8f), 12, 96);
}

Uint8 Byte(float value) {
    // The clamp comes before the conversion because a Uint8 wraps: 1.2 would become 306 and then
    // 50, a dark value instead of full brightness.
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::vector<Vector2> Ellipse(Vector2 centre, Vector2 radii, int segments) {
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // The last point stops one step short of the first; the polygon closes itself, so
        // repeating the first point would only add an empty triangle.
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return points;
}

}  // namespace

Color Shade(Color color, float factor) {
    if (factor < 1.0f) {
        return {color.r * factor, color.g * factor, color.b * factor, color.a};
    }
    // Above 1 each channel moves towards white by the excess: factor 1.1 takes 0.5 to 0.55, and
    // factor 2 reaches white. Alpha is kept in both branches.
    const float t = factor - 1.0f;
    return {color.r + (1.0f - color.r) * t, color.g + (1.0f - color.g) * t,
            color.b + (1.0f - color.b) * t, color.a};
}

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

SDL_Color ToSdl(Color color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

Color Hex(unsigned rgb, float alpha) {
    // For 0x3DD68C the red byte is 0x3D = 61, which gives 61 / 255 = 0.24. Bits above the low 24
    // are masked away.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

Vector2 Painter::Placement::Map(Vector2 local) const {
    // Scale and mirroring come before the rotation, so they act along the shape's own axes; y is
    // negated last, going from y up to y down. With origin (100, 100), 50 pixels per unit and 90
    // degrees, local (1, 0) turns to (0, 1) and lands at (100, 50), above the origin.
    Vector2 p{local.x * Scale.x * (FlipX ? -1.0f : 1.0f),
              local.y * Scale.y * (FlipY ? -1.0f : 1.0f)};
    if (Rotation != 0.0f) {
        const float r = Rotation * Pi / 180.0f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    return {Origin.x + p.x * PixelsPerUnit, Origin.y - p.y * PixelsPerUnit};
}

void Painter::DrawVertices() {
    // Geometry blends by the renderer's draw mode, which opaque rectangles switch off.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Without an index list, every three vertices in a row form one triangle, so callers must add
    // them in threes.
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       nullptr, 0);
}

void Painter::FillConvex(const std::vector<Vector2>& pixels, Color color) {
    if (pixels.size() < 3 || color.a <= 0.0f) {
        return;
    }
    const SDL_Color c = ToSdl(color);
    _vertices.clear();
    // A fan from the first point: four points give the triangles 0-1-2 and 0-2-3. On a concave
    // outline the fan would paint outside the shape.
    for (size_t i = 1; i + 1 < pixels.size(); ++i) {
        for (const Vector2& p : {pixels[0], pixels[i], pixels[i + 1]}) {
            _vertices.push_back({{p.x, p.y}, c, {0.0f, 0.0f}});
        }
    }
    DrawVertices();
}

void Painter::FillRect(Vector2 min, Vector2 size, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    // Axis-aligned boxes take the renderer's rectangle fill, far cheaper than triangles in
    // the software renderer.
    // Opaque fills skip blending, which the software renderer does per pixel.
    const SDL_Color c = ToSdl(color);
    // Opacity is judged on the rounded byte, so an alpha of 0.999 already counts as opaque.
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{min.x, min.y, size.x, size.y};
    SDL_RenderFillRectF(_renderer, &rect);
}

std::vector<Vector2> Painter::RoundedOutline(Vector2 min, Vector2 size, float radius,
                                             float pixelRadius) {
    // Half the shorter side is the limit at which neighbouring arcs meet; a larger radius would
    // make them cross.
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    std::vector<Vector2> points;
    if (radius <= 0.0f) {
        return {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    }
    // A radius in local units, such as 0.4, would give the coarsest corner. At 100 pixels per unit
    // the caller passes 40 instead, which makes 32 segments and so 8 steps a corner.
    const int quarter = std::max(3, Segments(pixelRadius > 0.0f ? pixelRadius : radius) / 4);
    const Vector2 corners[4] = {{min.x + size.x - radius, min.y + radius},
                                {min.x + size.x - radius, min.y + size.y - radius},
                                {min.x + radius, min.y + size.y - radius},
                                {min.x + radius, min.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Corner arcs clockwise on screen: top-right from -90 deg, then bottom-right, ...
        const float start = -0.5f * Pi + static_cast<float>(corner) * 0.5f * Pi;
        // Both ends of the arc are included, since the straight sides are the edges from one arc's
        // last point to the next arc's first.
        for (int i = 0; i <= quarter; ++i) {
            const float a = start + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(quarter);
            points.push_back({corners[corner].x + radius * std::cos(a),
                              corners[corner].y + radius * std::sin(a)});
        }
    }
    return points;
}

void Painter::FillRoundedRect(Vector2 min, Vector2 size, float radius, Color color) {
    FillConvex(RoundedOutline(min, size, radius), color);
}

void Painter::FillEllipse(Vector2 centre, Vector2 radii, Color color) {
    FillConvex(Ellipse(centre, radii, Segments(std::max(radii.x, radii.y))), color);
}

void Painter::FillPie(Vector2 centre, float radius, float fraction, Color color) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0.0f) {
        return;
    }
    if (fraction >= 1.0f) {
        FillEllipse(centre, {radius, radius}, color);
        return;
    }
    // The slice takes its share of the full circle's segments: a quarter of radius 50 gets 10 of
    // 40. Two is the least, so that a thin slice still has a bend.
    const int steps =
        std::max(2, static_cast<int>(static_cast<float>(Segments(radius)) * fraction));
    const SDL_Color c = ToSdl(color);
    _vertices.clear();
    auto at = [&](int i) {
        // With y down, -90 degrees is the top and growing angles run clockwise.
        const float a =
            -0.5f * Pi + 2.0f * Pi * fraction * static_cast<float>(i) / static_cast<float>(steps);
        return SDL_FPoint{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    };
    for (int i = 0; i < steps; ++i) {
        _vertices.push_back({{centre.x, centre.y}, c, {0, 0}});
        _vertices.push_back({at(i), c, {0, 0}});
        _vertices.push_back({at(i + 1), c, {0, 0}});
    }
    DrawVertices();
}

void Painter::FillRing(Vector2 centre, float inner, float outer, Color color) {
    const int steps = Segments(outer);
    const SDL_Color c = ToSdl(color);
    _vertices.clear();
    auto at = [&](int i, float r) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(steps);
        return SDL_FPoint{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    };
    for (int i = 0; i < steps; ++i) {
        const SDL_FPoint a = at(i, inner), b = at(i, outer), d = at(i + 1, inner),
                         e = at(i + 1, outer);
        // Each step is a four-sided piece between the radii, split along the diagonal from `a` to
        // `e`.
        for (SDL_FPoint p : {a, b, e, a, e, d}) {
            _vertices.push_back({p, c, {0, 0}});
        }
    }
    DrawVertices();
}

void Painter::FillRectLocal(const Placement& at, Vector2 centre, Vector2 size, Color color) {
    const Vector2 h = size * 0.5f;
    if (at.Rotation == 0.0f) {
        const Vector2 a = at.Map(centre - h);
        const Vector2 b = at.Map(centre + h);
        // The y flip and any mirroring can swap the corners, so the smaller coordinates and
        // absolute differences restore a top-left corner and a positive size.
        FillRect({std::min(a.x, b.x), std::min(a.y, b.y)},
                 {std::abs(b.x - a.x), std::abs(b.y - a.y)}, color);
        return;
    }
    FillConvex({at.Map({centre.x - h.x, centre.y - h.y}), at.Map({centre.x + h.x, centre.y - h.y}),
                at.Map({centre.x + h.x, centre.y + h.y}), at.Map({centre.x - h.x, centre.y + h.y})},
               color);
}

void Painter::FillEllipseLocal(const Placement& at, Vector2 centre, Vector2 radii, Color color) {
    // The more stretched axis decides, so that a shape scaled on one axis only stays smooth.
    const float pixels = std::max(radii.x, radii.y) * at.PixelsPerUnit *
                         std::max(std::abs(at.Scale.x), std::abs(at.Scale.y));
    std::vector<Vector2> points = Ellipse(centre, radii, Segments(pixels));
    for (Vector2& p : points) {
        p = at.Map(p);
    }
    FillConvex(points, color);
}

void Painter::FillRoundedLocal(const Placement& at, Vector2 centre, Vector2 size, float radius,
                               Color color) {
    std::vector<Vector2> points =
        RoundedOutline(centre - size * 0.5f, size, radius, radius * at.PixelsPerUnit);
    for (Vector2& p : points) {
        p = at.Map(p);
    }
    FillConvex(points, color);
}

void Painter::FillTriangleLocal(const Placement& at, Vector2 a, Vector2 b, Vector2 c, Color color) {
    FillConvex({at.Map(a), at.Map(b), at.Map(c)}, color);
}

void Painter::FillRingLocal(const Placement& at, Vector2 centre, Vector2 inner, Vector2 outer,
                            Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    const float pixels = std::max(outer.x, outer.y) * at.PixelsPerUnit *
                         std::max(std::abs(at.Scale.x), std::abs(at.Scale.y));
    const int steps = Segments(pixels);
    const SDL_Color c = ToSdl(color);
    _vertices.clear();
    auto point = [&](int i, Vector2 radii) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(steps);
        const Vector2 p =
            at.Map({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
        return SDL_FPoint{p.x, p.y};
    };
    for (int i = 0; i < steps; ++i) {
        const SDL_FPoint a = point(i, inner), b = point(i, outer), d = point(i + 1, inner),
                         e = point(i + 1, outer);
        for (SDL_FPoint p : {a, b, e, a, e, d}) {
            _vertices.push_back({p, c, {0, 0}});
        }
    }
    DrawVertices();
}

void Painter::FillFanLocal(const Placement& at, Vector2 centre, const std::vector<Vector2>& points,
                           Color color) {
    if (points.size() < 2 || color.a <= 0.0f) {
        return;
    }
    const SDL_Color c = ToSdl(color);
    const Vector2 middle = at.Map(centre);
    _vertices.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = at.Map(points[i]);
        // The modulo pairs the last point with the first, so the caller lists each point once and
        // the outline still closes.
        const Vector2 b = at.Map(points[(i + 1) % points.size()]);
        for (Vector2 p : {middle, a, b}) {
            _vertices.push_back({{p.x, p.y}, c, {0, 0}});
        }
    }
    DrawVertices();
}
