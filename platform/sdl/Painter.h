#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

// Flat filled shapes on an SDL renderer, as triangle geometry (antialiasing-free, exact pixel
// colours). Coordinates are pixels of the current viewport. Shapes given in a local frame go
// through a Placement: local units, scaled, rotated and moved to the screen.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : _renderer(renderer) {}

    // Maps local points (y up, units) to pixels (y down): scale, rotation and origin.
    struct Placement {
        Vector2 Origin;              // pixels of the local (0, 0)
        float PixelsPerUnit = 1.0f;  // pixels per local unit
        float Rotation = 0.0f;       // degrees, counter-clockwise in the local frame
        bool FlipX = false;
        bool FlipY = false;
        Vector2 Scale{1.0f, 1.0f};
        Vector2 Map(Vector2 local) const;
    };

    SDL_Renderer* Renderer() const { return _renderer; }

    // A convex polygon (points in order) of one colour.
    void FillConvex(const std::vector<Vector2>& pixels, Color color);
    void FillRect(Vector2 min, Vector2 size, Color color);
    // A box with rounded corners of `radius` pixels.
    void FillRoundedRect(Vector2 min, Vector2 size, float radius, Color color);
    void FillEllipse(Vector2 centre, Vector2 radii, Color color);
    // A pie slice clockwise from the top covering `fraction` (0..1) of the circle.
    void FillPie(Vector2 centre, float radius, float fraction, Color color);
    // A ring between two radii.
    void FillRing(Vector2 centre, float inner, float outer, Color color);

    // The same shapes in a local frame (units).
    void FillRectLocal(const Placement& at, Vector2 centre, Vector2 size, Color color);
    void FillEllipseLocal(const Placement& at, Vector2 centre, Vector2 radii, Color color);
    // A box with rounded corners (radius in local units).
    void FillRoundedLocal(const Placement& at, Vector2 centre, Vector2 size, float radius,
                          Color color);
    void FillTriangleLocal(const Placement& at, Vector2 a, Vector2 b, Vector2 c, Color color);
    // An elliptic ring between `inner` and `outer` radii.
    void FillRingLocal(const Placement& at, Vector2 centre, Vector2 inner, Vector2 outer,
                       Color color);
    // A polygon that every point of which `centre` sees (a star, a flame): a fan round it.
    void FillFanLocal(const Placement& at, Vector2 centre, const std::vector<Vector2>& points,
                      Color color);

    // Rounded-box outline points, shared by the filled forms; `pixelRadius` (the radius as
    // drawn, default: `radius`) sets how finely the corners are cut.
    static std::vector<Vector2> RoundedOutline(Vector2 min, Vector2 size, float radius,
                                               float pixelRadius = -1.0f);

private:
    // Draws the gathered triangles with blending.
    void DrawVertices();

    SDL_Renderer* _renderer;
    std::vector<SDL_Vertex> _vertices;
};

// Colour helpers of the look: darker, lighter, with alpha; and SDL's byte form.
Color Shade(Color color, float factor);
Color WithAlpha(Color color, float alpha);
SDL_Color ToSdl(Color color);
// A colour from 0xRRGGBB and an alpha.
Color Hex(unsigned rgb, float alpha = 1.0f);
