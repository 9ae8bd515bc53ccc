/*
 * Paints named sprites and short effects from plain shapes, with no image files. SpriteArt::Draw
 * looks the name up in the Arts table, stretches a unit box to the sprite's size and hands it to
 * the matching drawer in a Sheet. Drawers paint from back to front with y pointing up, so the
 * order of their calls decides what covers what. DrawEffect works apart from the table, in pixels
 * around a centre, driven by the effect's age. Nothing is remembered between frames: all motion
 * comes from the clock or age passed in.
 */
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;

// The look's colours.
constexpr unsigned HazardRed = 0xE5484D;
constexpr unsigned HazardOrange = 0xF76B15;
constexpr unsigned PickupYellow = 0xFFD23F;
constexpr unsigned Ink = 0x151A26;
constexpr unsigned White = 0xF5F7FA;
constexpr unsigned Green = 0x30A46C;

// What a drawer is handed: the placement of the unit box (-0.5..0.5 on both axes, scaled to
// the sprite's size), the size in units, the tint and the clock.
struct Sheet {
    Painter& P;
    const Painter::Placement& Box;
    Vector2 Size;
    Color Tint;
    float Clock;

    // Uses the fixed colour and takes just the alpha from the tint, so a sprite can be faded but
    // not recoloured through this call.
    Color C(unsigned rgb, float alpha = 1.0f) const { return Hex(rgb, alpha * Tint.a); }
    // The counterpart of C for art that does take the sprite's own colour.
    Color Own(float shade = 1.0f) const { return WithAlpha(Shade(Tint, shade), Tint.a); }
};

// Alternates outer and inner radius over twice `points` corners, starting straight up. For 5
// points that is 10 corners, 36 degrees apart, with tips at the even ones.
std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int points) {
    std::vector<Vector2> result;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a =
            HalfTurn * 0.5f + HalfTurn * static_cast<float>(i) / static_cast<float>(points);
        result.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return result;
}

void Star(const Sheet& c) {
    // A star is not convex, so it is filled as a fan around its centre. The larger dark star
    // beneath shows as a rim, and its upper tip lies at -0.02 + 0.52 = 0.5, the top of the box.
    c.P.FillFanLocal(c.Box, {0.0f, -0.02f}, StarPoints({0.0f, -0.02f}, 0.52f, 0.25f, 5),
                     c.C(0xB8860B));
    c.P.FillFanLocal(c.Box, {0.0f, -0.02f}, StarPoints({0.0f, -0.02f}, 0.44f, 0.2f, 5),
                     c.C(PickupYellow));
    c.P.FillEllipseLocal(c.Box, {-0.1f, 0.1f}, {0.07f, 0.07f}, c.C(0xFFFFFF, 0.95f));
}

void Apple(const Sheet& c) {
    // Stalk and leaf come first so that the body hides their lower ends.
    c.P.FillRectLocal(c.Box, {0.02f, 0.4f}, {0.07f, 0.2f}, c.C(0x6B4423));
    c.P.FillEllipseLocal(c.Box, {0.16f, 0.42f}, {0.13f, 0.07f}, c.C(Green));
    // Both dark halves are painted before the yellow ones; finishing one half at a time would
    // leave a dark seam down the middle.
    c.P.FillEllipseLocal(c.Box, {-0.16f, -0.02f}, {0.3f, 0.4f}, c.C(0xB8860B));
    c.P.FillEllipseLocal(c.Box, {0.16f, -0.02f}, {0.3f, 0.4f}, c.C(0xB8860B));
    c.P.FillEllipseLocal(c.Box, {-0.14f, -0.02f}, {0.26f, 0.36f}, c.C(PickupYellow));
    c.P.FillEllipseLocal(c.Box, {0.14f, -0.02f}, {0.26f, 0.36f}, c.C(PickupYellow));
    c.P.FillEllipseLocal(c.Box, {-0.17f, 0.12f}, {0.06f, 0.1f}, c.C(0xFFFFFF, 0.95f));
}

void Crate(const Sheet& c) {
    // Rectangles take a centre and full size, so {1, 1} covers the box, whereas ellipses take
    // radii and cover it with 0.5.
    c.P.FillRectLocal(c.Box, {}, {1.0f, 1.0f}, c.C(0x7A4E24));
    c.P.FillRectLocal(c.Box, {}, {0.8f, 0.8f}, c.C(0xC08040));
    for (float y : {-0.2f, 0.2f}) {
        c.P.FillRectLocal(c.Box, {0.0f, y}, {0.8f, 0.04f}, c.C(0x9A6430));
    }
    // The brace runs from bottom left to top right, over the plank lines. FillConvex takes points
    // already placed, hence the Map calls, unlike the Local methods.
    c.P.FillConvex({c.Box.Map({-0.4f, -0.33f}), c.Box.Map({-0.33f, -0.4f}),
                    c.Box.Map({0.4f, 0.33f}), c.Box.Map({0.33f, 0.4f})},
                   c.C(0x7A4E24));
    c.P.FillRectLocal(c.Box, {0.0f, 0.46f}, {1.0f, 0.08f}, c.C(0xE0A060));
}

// A hazard block: red face, orange chevrons, dark rim.
void HazardBlock(const Sheet& c) {
    c.P.FillRectLocal(c.Box, {}, {1.0f, 1.0f}, c.C(0x8E1F24));
    c.P.FillRectLocal(c.Box, {}, {0.86f, 0.86f}, c.C(HazardRed));
    // A chevron is concave, so it is built from two convex halves meeting at x = 0. Each is 0.32
    // high, so the two span -0.22 to 0.1 and 0.12 to 0.44 without touching.
    for (float y : {-0.22f, 0.12f}) {
        c.P.FillConvex({c.Box.Map({-0.3f, y}), c.Box.Map({0.0f, y + 0.2f}),
                        c.Box.Map({0.0f, y + 0.32f}), c.Box.Map({-0.3f, y + 0.12f})},
                       c.C(HazardOrange));
        c.P.FillConvex({c.Box.Map({0.0f, y + 0.2f}), c.Box.Map({0.3f, y}),
                        c.Box.Map({0.3f, y + 0.12f}), c.Box.Map({0.0f, y + 0.32f})},
                       c.C(HazardOrange));
    }
}

// Red and orange diagonal stripes at 45 degrees, 0.4 units wide, along the band's long side:
// killzones, deadly floors and ceilings.
void HazardBand(const Sheet& c) {
    c.P.FillRectLocal(c.Box, {}, {1.0f, 1.0f}, c.C(HazardRed));
    const bool across = c.Size.x >= c.Size.y;
    // The lower limit keeps the divisions below finite for a band of no size.
    const float length = std::max(0.1f, across ? c.Size.x : c.Size.y);
    const float thickness = std::max(0.1f, across ? c.Size.y : c.Size.x);
    // In the unit box: a stripe's width along the long side and its lean over the short one.
    const float stripe = std::min(0.5f, 0.4f / length);
    // Moving sideways by the band's own thickness while crossing it gives 45 degrees: on an 8 x 1
    // band 0.125 of the length is 1 unit.
    const float lean = thickness / length;
    // Lets the loop work in long side and short side terms, swapping the axes for an upright band.
    auto at = [&](float along, float side) {
        return c.Box.Map(across ? Vector2{along, side} : Vector2{side, along});
    };
    // Starts one lean before the band, since a stripe that begins outside on one edge still
    // reaches inside on the other. The step of two widths leaves a red gap as wide as the stripe.
    for (float u = -0.5f - lean; u < 0.5f; u += stripe * 2.0f) {
        // Corners are held within the band's ends; a stripe that loses one of its edges this way
        // is still drawn, as a triangle.
        const float a0 = std::clamp(u, -0.5f, 0.5f), a1 = std::clamp(u + stripe, -0.5f, 0.5f);
        const float b0 = std::clamp(u + lean, -0.5f, 0.5f),
                    b1 = std::clamp(u + lean + stripe, -0.5f, 0.5f);
        if (a1 <= a0 && b1 <= b0) {
            continue;
        }
        c.P.FillConvex({at(a0, -0.5f), at(a1, -0.5f), at(b1, 0.5f), at(b0, 0.5f)},
                       c.C(HazardOrange));
    }
}

// Lists the outline from the left foot over the tip to the right foot. Sway moves the tip alone,
// so the flame bends while its base stays put.
std::vector<Vector2> Flame(Vector2 base, float width, float height, float sway) {
    return {{base.x - width * 0.5f, base.y},
            {base.x - width * 0.35f, base.y + height * 0.45f},
            {base.x + sway, base.y + height},
            {base.x + width * 0.35f, base.y + height * 0.45f},
            {base.x + width * 0.5f, base.y}};
}

void FirePit(const Sheet& c) {
    c.P.FillRoundedLocal(c.Box, {0.0f, -0.2f}, {1.0f, 0.6f}, 0.1f, c.C(0x11151F));
    c.P.FillRectLocal(c.Box, {0.0f, -0.28f}, {0.9f, 0.25f}, c.C(HazardRed));
    for (int i = 0; i < 3; ++i) {
        const float x = -0.3f + 0.3f * static_cast<float>(i);
        // Stays between 0.7 and 1, so the outer flame's tip is at most -0.3 + 0.8 = 0.5 and never
        // leaves the box. The offset by i keeps the three flames out of step.
        const float flicker =
            0.85f + 0.15f * std::sin(c.Clock * 11.0f + static_cast<float>(i) * 2.1f);
        const float sway = 0.04f * std::sin(c.Clock * 7.0f + static_cast<float>(i));
        c.P.FillFanLocal(c.Box, {x, -0.2f}, Flame({x, -0.3f}, 0.32f, 0.8f * flicker, sway),
                         c.C(HazardOrange));
        // The yellow core shares the flicker and sway of the orange flame, so the two move as one.
        c.P.FillFanLocal(c.Box, {x, -0.25f}, Flame({x, -0.3f}, 0.16f, 0.45f * flicker, sway),
                         c.C(PickupYellow));
    }
}

void Ball(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(Ink));
    c.P.FillEllipseLocal(c.Box, {}, {0.45f, 0.45f}, c.C(White));
    std::vector<Vector2> pentagon;
    for (int i = 0; i < 5; ++i) {
        const float a = HalfTurn * 0.5f + 2.0f * HalfTurn * static_cast<float>(i) / 5.0f;
        pentagon.push_back(c.Box.Map({0.16f * std::cos(a), 0.16f * std::sin(a)}));
    }
    c.P.FillConvex(pentagon, c.C(Ink));
    for (int i = 0; i < 5; ++i) {
        const float a = HalfTurn * 0.5f + 2.0f * HalfTurn * static_cast<float>(i) / 5.0f;
        // The patches reach 0.38 + 0.08 = 0.46, just past the white disc's 0.45, so they run into
        // the dark rim.
        c.P.FillEllipseLocal(c.Box, {0.38f * std::cos(a), 0.38f * std::sin(a)}, {0.08f, 0.08f},
                             c.C(Ink));
    }
}

void Hammer(const Sheet& c) {
    c.P.FillRectLocal(c.Box, {0.0f, -0.12f}, {0.3f, 0.76f}, c.C(0x8A5A2B));
    // The head spans 0.14 to 0.5 and is painted over the handle, whose top end at 0.26 it hides.
    c.P.FillRoundedLocal(c.Box, {0.0f, 0.32f}, {1.0f, 0.36f}, 0.06f, c.C(Ink));
    c.P.FillRoundedLocal(c.Box, {0.0f, 0.32f}, {0.9f, 0.28f}, 0.05f, c.C(0xA8B0C3));
    c.P.FillRectLocal(c.Box, {0.0f, 0.42f}, {0.9f, 0.06f}, c.C(0xE0E4EC));
}

// A timed bomb: the warning ring pulses at half alpha over the reach of its blast, the fuse
// sparks.
void Bomb(const Sheet& c) {
    // Swings between 0 and 1, about once in 0.7 seconds, and drives the disc, ring and spark
    // together.
    const float pulse = 0.5f + 0.5f * std::sin(c.Clock * 9.0f);
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(HazardRed, 0.18f + 0.2f * pulse));
    // The outer radius stays fixed to mark the reach, while the inner one moves from 0.42 to 0.48:
    // the ring gets thinner as it gets stronger.
    c.P.FillRingLocal(c.Box, {}, {0.42f + 0.06f * pulse, 0.42f + 0.06f * pulse}, {0.5f, 0.5f},
                      c.C(HazardOrange, 0.5f + 0.3f * pulse));
    c.P.FillEllipseLocal(c.Box, {0.0f, -0.03f}, {0.23f, 0.23f}, c.C(Ink));
    c.P.FillEllipseLocal(c.Box, {0.0f, -0.03f}, {0.2f, 0.2f}, c.C(HazardRed));
    c.P.FillEllipseLocal(c.Box, {-0.06f, 0.03f}, {0.04f, 0.04f}, c.C(0xFFFFFF, 0.7f));
    c.P.FillRectLocal(c.Box, {0.1f, 0.2f}, {0.05f, 0.12f}, c.C(0x8A5A2B));
    const float spark = 0.04f + 0.03f * pulse;
    c.P.FillEllipseLocal(c.Box, {0.12f, 0.28f}, {spark, spark}, c.C(PickupYellow));
}

// A lightning warning: an orange disc at half alpha whose rim pulses.
void Warning(const Sheet& c) {
    // Faster than the bomb's pulse, about twice a second; it changes the rim's alpha between 0.6
    // and 1 and leaves its size alone.
    const float pulse = 0.5f + 0.5f * std::sin(c.Clock * 12.0f);
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(HazardOrange, 0.3f));
    c.P.FillRingLocal(c.Box, {}, {0.44f, 0.44f}, {0.5f, 0.5f},
                      c.C(HazardOrange, 0.6f + 0.4f * pulse));
}

void Lightning(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(HazardRed, 0.85f));
    c.P.FillRingLocal(c.Box, {}, {0.42f, 0.42f}, {0.5f, 0.5f}, c.C(HazardOrange));
    // A zigzag bolt: three thick strokes from top right to bottom left.
    const std::array<Vector2, 4> bolt{
        {{0.14f, 0.42f}, {-0.1f, 0.04f}, {0.1f, -0.04f}, {-0.14f, -0.42f}}};
    constexpr float Half = 0.06f;
    for (size_t i = 0; i + 1 < bolt.size(); ++i) {
        const Vector2 a = bolt[i], b = bolt[i + 1];
        const Vector2 d = (b - a).Normalized();
        // A step of half the stroke's width at right angles to its direction; adding and
        // subtracting it at both ends gives the four corners.
        const Vector2 n{-d.y * Half, d.x * Half};
        c.P.FillConvex({c.Box.Map(a + n), c.Box.Map(b + n), c.Box.Map(b - n), c.Box.Map(a - n)},
                       c.C(White));
    }
}

// A pipe whose lip is at its top end (a mirrored pipe hangs from above).
void Pipe(const Sheet& c) {
    // Keeps the lip 0.5 units high whatever the pipe's height: for 4 units it is 0.125 of the box.
    // Pipes of 1 unit or less give it half the box, and the inner limit avoids dividing by zero.
    const float lip = std::min(0.5f, 0.5f / std::max(0.5f, c.Size.y));
    // Shifting the shaft down by half a lip makes it end where the lip begins: with a lip of 0.125
    // it spans -0.5 to 0.375.
    c.P.FillRectLocal(c.Box, {0.0f, -lip * 0.5f}, {0.84f, 1.0f - lip}, c.C(0x9E2A1F));
    c.P.FillRectLocal(c.Box, {0.0f, -lip * 0.5f}, {0.72f, 1.0f - lip}, c.C(HazardOrange));
    c.P.FillRectLocal(c.Box, {-0.2f, -lip * 0.5f}, {0.12f, 1.0f - lip}, c.C(0xFFA45C));
    c.P.FillRectLocal(c.Box, {0.0f, 0.5f - lip * 0.5f}, {1.0f, lip}, c.C(0x9E2A1F));
    c.P.FillRectLocal(c.Box, {0.0f, 0.5f - lip * 0.5f}, {0.9f, lip * 0.7f}, c.C(HazardRed));
}

// A rocket nose up, its flame flickering below.
void Rocket(const Sheet& c) {
    const float flicker = 0.8f + 0.2f * std::sin(c.Clock * 25.0f);
    // The tip moves between -0.42 and -0.5, so it stays below the fan's centre at -0.38 and inside
    // the box.
    c.P.FillFanLocal(c.Box, {0.0f, -0.38f},
                     {{-0.16f, -0.3f}, {0.0f, -0.3f - 0.2f * flicker}, {0.16f, -0.3f}},
                     c.C(PickupYellow));
    c.P.FillTriangleLocal(c.Box, {-0.5f, -0.34f}, {-0.18f, -0.1f}, {-0.18f, -0.34f},
                          c.C(HazardOrange));
    c.P.FillTriangleLocal(c.Box, {0.5f, -0.34f}, {0.18f, -0.1f}, {0.18f, -0.34f},
                          c.C(HazardOrange));
    // Painted after the flame and fins to cover their inner edges, giving one joined outline.
    c.P.FillRoundedLocal(c.Box, {0.0f, -0.04f}, {0.42f, 0.62f}, 0.08f, c.C(HazardRed));
    c.P.FillTriangleLocal(c.Box, {-0.21f, 0.26f}, {0.21f, 0.26f}, {0.0f, 0.5f}, c.C(White));
    c.P.FillEllipseLocal(c.Box, {0.0f, 0.08f}, {0.1f, 0.05f}, c.C(Ink));
}

void Shell(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(0x8E1F24));
    c.P.FillEllipseLocal(c.Box, {}, {0.4f, 0.4f}, c.C(HazardOrange));
    c.P.FillEllipseLocal(c.Box, {-0.1f, 0.1f}, {0.16f, 0.16f}, c.C(PickupYellow));
}

// An arrow flying nose up.
void Arrow(const Sheet& c) {
    c.P.FillRectLocal(c.Box, {0.0f, -0.05f}, {0.5f, 0.8f}, c.C(HazardRed));
    // The head starts at 0.28, below the shaft's end at 0.35, and is wide enough there to hide the
    // shaft's corners.
    c.P.FillTriangleLocal(c.Box, {-0.5f, 0.28f}, {0.5f, 0.28f}, {0.0f, 0.5f}, c.C(HazardOrange));
    c.P.FillTriangleLocal(c.Box, {-0.5f, -0.5f}, {0.0f, -0.34f}, {-0.25f, -0.28f},
                          c.C(HazardOrange));
    c.P.FillTriangleLocal(c.Box, {0.5f, -0.5f}, {0.0f, -0.34f}, {0.25f, -0.28f}, c.C(HazardOrange));
}

void ThumbsUp(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(0x1F6E49));
    c.P.FillEllipseLocal(c.Box, {}, {0.45f, 0.45f}, c.C(Green));
    // The sign is a tick made of two convex strokes; they share the edge from (-0.1, -0.18) to
    // (-0.06, -0.04), so no gap shows at the bend.
    c.P.FillConvex({c.Box.Map({-0.26f, 0.02f}), c.Box.Map({-0.18f, 0.1f}),
                    c.Box.Map({-0.06f, -0.04f}), c.Box.Map({-0.1f, -0.18f})},
                   c.C(0xFFFFFF));
    c.P.FillConvex({c.Box.Map({-0.1f, -0.18f}), c.Box.Map({-0.06f, -0.04f}),
                    c.Box.Map({0.26f, 0.28f}), c.Box.Map({0.3f, 0.18f})},
                   c.C(0xFFFFFF));
}

void ThumbsDown(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.C(0x8E1F24));
    c.P.FillEllipseLocal(c.Box, {}, {0.45f, 0.45f}, c.C(HazardRed));
    // The sign is a cross: one bar drawn twice, turned 45 degrees either way. The turn is added to
    // a copy of the placement, so the cross follows the sprite's own rotation.
    for (float r : {45.0f, -45.0f}) {
        Painter::Placement bar = c.Box;
        bar.Rotation += r;
        c.P.FillRectLocal(bar, {}, {0.12f, 0.56f}, c.C(0xFFFFFF));
    }
}

// A flat round disc in its sprite's colour with a lighter rim (decoration of a floor).
void Disc(const Sheet& c) {
    c.P.FillEllipseLocal(c.Box, {}, {0.5f, 0.5f}, c.Own(1.12f));
    c.P.FillEllipseLocal(c.Box, {}, {0.46f, 0.46f}, c.Own());
}

// One table row: the name to look up, the function that paints it, and in Vanish the name of an
// effect for DrawEffect.
struct Art {
    std::string_view Name;
    void (*Draw)(const Sheet&);
    std::string_view Vanish;
};

// Raise the count with each added row. Too many rows fail to compile, but too few would leave
// entries at the end with a null Draw. The order here is the order Names returns.
const std::array<Art, 18> Arts{{
    {"star", Star, ""},
    {"apple", Apple, ""},
    {"crate", Crate, ""},
    {"hazard_block", HazardBlock, ""},
    {"hazard_band", HazardBand, ""},
    {"fire_pit", FirePit, ""},
    {"ball", Ball, "flash"},
    {"hammer", Hammer, ""},
    {"bomb", Bomb, "blast"},
    {"warning", Warning, ""},
    {"lightning", Lightning, ""},
    {"pipe", Pipe, ""},
    {"rocket", Rocket, ""},
    {"shell", Shell, "blast"},
    {"arrow", Arrow, ""},
    {"thumbs_up", ThumbsUp, ""},
    {"thumbs_down", ThumbsDown, ""},
    {"disc", Disc, ""},
}};

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid after
// the call; an unknown name gives null, which callers must check.
const Art* Find(std::string_view name) {
    for (const Art& art : Arts) {
        if (art.Name == name) {
            return &art;
        }
    }
    return nullptr;
}

}  // namespace

// Built from the table on the first call and shared afterwards, so a new row in Arts shows up here
// by itself.
const std::vector<std::string_view>& SpriteArt::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Art& art : Arts) {
            all.push_back(art.Name);
        }
        return all;
    }();
    return names;
}

bool SpriteArt::Has(std::string_view name) {
    return Find(name) != nullptr;
}

// Returns false and paints nothing when the name is unknown, which lets the caller fall back on
// something else.
bool SpriteArt::Draw(Painter& painter, const Painter::Placement& at, std::string_view name,
                     Vector2 size, Color tint, double clock) {
    const Art* art = Find(name);
    if (art == nullptr) {
        return false;
    }
    Painter::Placement box = at;
    // The size goes into the scale so that drawers can think in a unit box. It is also passed on
    // separately, because the band and the pipe need real units to keep stripes and lip from
    // stretching.
    box.Scale = {at.Scale.x * size.x, at.Scale.y * size.y};
    // The clock is wrapped at 3600 while still a double, since a large float would be too coarse
    // for smooth motion; the animations may skip once at the wrap. The Sheet refers to the local
    // box, so a drawer must not keep it.
    art->Draw(Sheet{painter, box, size, tint, static_cast<float>(std::fmod(clock, 3600.0))});
    return true;
}

std::string_view SpriteArt::VanishEffect(std::string_view name) {
    const Art* art = Find(name);
    return art != nullptr ? art->Vanish : std::string_view{};
}

// Paints one moment of an effect and returns whether it is still running. False means it has
// reached its length or its name is unknown, and nothing was painted.
bool SpriteArt::DrawEffect(Painter& painter, Vector2 centre, float pixelsPerUnit,
                           std::string_view effect, float size, float age) {
    // Half the size in pixels: a size of 2 at 50 pixels per unit gives 50.
    const float r = size * 0.5f * pixelsPerUnit;
    if (effect == "blast") {
        constexpr float Length = 0.45f;
        if (age >= Length) {
            return false;
        }
        // Progress from 0 up to just under 1, so fade never reaches zero: an age of 0.225 is
        // halfway.
        const float t = age / Length;
        const float fade = 1.0f - t;
        painter.FillEllipse(centre, Vector2{r, r} * (0.6f + 0.7f * t),
                            Hex(HazardOrange, 0.8f * fade));
        painter.FillEllipse(centre, Vector2{r, r} * (0.3f + 0.5f * t),
                            Hex(PickupYellow, 0.9f * fade));
        // The ring's inner edge grows from 0.9 to 1.7 radii and stays ahead of the orange disc,
        // which goes from 0.6 to 1.3.
        painter.FillRing(centre, r * (0.9f + 0.8f * t), r * (1.0f + 0.9f * t), Hex(0xFFFFFF, fade));
        return true;
    }
    if (effect == "flash") {
        constexpr float Length = 0.8f;
        if (age >= Length) {
            return false;
        }
        const float t = age / Length;
        const float fade = 1.0f - t;
        for (int ring = 0; ring < 3; ++ring) {
            // Rings start 1.2 radii apart and keep that distance as they spread: the innermost
            // goes from 1 to 7 radii, the outermost from 3.4 to 9.4. Their thickness depends on
            // the pixel scale, not on the sprite's size.
            const float grow = r * (1.0f + 6.0f * t + static_cast<float>(ring) * 1.2f);
            painter.FillRing(centre, grow, grow + 0.15f * pixelsPerUnit,
                             Hex(ring % 2 == 0 ? 0xFFFFFF : PickupYellow, fade));
        }
        // Eight sparks, 45 degrees apart, fly from 1.5 to 6.5 radii between the rings.
        for (int i = 0; i < 8; ++i) {
            const float a = 2.0f * HalfTurn * static_cast<float>(i) / 8.0f;
            const Vector2 d{std::cos(a), std::sin(a)};
            const Vector2 p = centre + d * (r * (1.5f + 5.0f * t));
            painter.FillEllipse(p, Vector2{1.0f, 1.0f} * (0.12f * pixelsPerUnit),
                                Hex(PickupYellow, fade));
        }
        return true;
    }
    if (effect == "puff") {
        constexpr float Length = 0.6f;
        if (age >= Length) {
            return false;
        }
        const float t = age / Length;
        const float fade = 0.85f * (1.0f - t);
        // Six discs, 60 degrees apart, drift from 0.3 to 1.2 radii while swelling from 0.35 to
        // 0.6, so they begin as one overlapping cloud. The 0.8 flattens their circle a little.
        for (int i = 0; i < 6; ++i) {
            const float a = 2.0f * HalfTurn * static_cast<float>(i) / 6.0f + 0.4f;
            const Vector2 d{std::cos(a), std::sin(a) * 0.8f};
            const Vector2 p = centre + d * (r * (0.3f + 0.9f * t));
            const float puff = r * (0.35f + 0.25f * t);
            painter.FillEllipse(p, {puff, puff}, Hex(0xE8ECF2, fade));
        }
        return true;
    }
    return false;
}
