/*
 * Draws the heroes out of flat Painter shapes, either whole with a shadow or as a head-only icon.
 * Dark shapes go under slightly smaller coloured ones, then come the eyes and the accent picked by
 * skin name. Sizes are in local units with y up, and a Placement turns them into pixels. Later
 * shapes cover earlier ones, so the order of the calls is part of the picture.
 */
#include "platform/sdl/HeroArt.h"

#include <array>
#include <string>

namespace {

struct Skin {
    std::string_view Name;
    Color Body;
};

// Body colours by the name of the skin's clip set (the heroes' database gives each an id).
const std::array<Skin, 4> Skins{{{"sunny", Hex(0xF76B6B)},
                                 {"berry", Hex(0x8E4EC6)},
                                 {"mint", Hex(0x3DD68C)},
                                 {"sky", Hex(0x0EA5E9)}}};

const Color Outline = Hex(0x151A26);
const Color Pupil = Hex(0x1B1F2A);

// Multiplies the alpha instead of replacing it, so a translucent colour stays in proportion: the
// shadow's 0.35 becomes 0.175 for a hero at 0.5.
Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// The accent above or on the head; `top` is the head's top in local units.
void DrawAccent(Painter& p, const Painter::Placement& at, std::string_view skin, float top,
                float alpha) {
    if (skin == "sunny") {  // a small dark top hat with a yellow band
        p.FillRectLocal(at, {0.0f, top + 0.02f}, {0.62f, 0.08f}, Faded(Hex(0x2A2F3D), alpha));
        p.FillRoundedLocal(at, {0.0f, top + 0.17f}, {0.38f, 0.26f}, 0.05f,
                           Faded(Hex(0x2A2F3D), alpha));
        p.FillRectLocal(at, {0.0f, top + 0.08f}, {0.38f, 0.06f}, Faded(Hex(0xFFD23F), alpha));
    } else if (skin == "berry") {  // two round ears
        for (float side : {-1.0f, 1.0f}) {
            p.FillEllipseLocal(at, {side * 0.26f, top - 0.02f}, {0.13f, 0.13f},
                               Faded(Shade(Hex(0x8E4EC6), 0.7f), alpha));
            p.FillEllipseLocal(at, {side * 0.26f, top - 0.02f}, {0.07f, 0.07f},
                               Faded(Hex(0xE9A8F0), alpha));
        }
    } else if (skin == "mint") {  // a white head band
        p.FillRectLocal(at, {0.0f, top - 0.12f}, {0.74f, 0.08f}, Faded(Hex(0xF5F7FA), alpha));
        p.FillTriangleLocal(at, {-0.36f, top - 0.12f}, {-0.52f, top - 0.02f}, {-0.50f, top - 0.26f},
                            Faded(Hex(0xF5F7FA), alpha));
    } else if (skin == "sky") {  // an antenna with a yellow ball
        p.FillRectLocal(at, {0.0f, top + 0.1f}, {0.05f, 0.22f}, Faded(Outline, alpha));
        p.FillEllipseLocal(at, {0.0f, top + 0.24f}, {0.08f, 0.08f}, Faded(Hex(0xFFD23F), alpha));
    }
}

void DrawEyes(Painter& p, const Painter::Placement& at, float y, Vector2 look, float alpha) {
    for (float side : {-1.0f, 1.0f}) {
        // The whites shift with the look and the pupils shift further. At look.x = 1 a pupil sits
        // 0.045 off its white's centre; with its own radius of 0.055 it reaches 0.10 and stays
        // inside the white's 0.11.
        const Vector2 eye{side * 0.15f + look.x * 0.05f, y + look.y * 0.03f};
        p.FillEllipseLocal(at, eye, {0.11f, 0.13f}, Faded(Hex(0xFFFFFF), alpha));
        p.FillEllipseLocal(at, eye + Vector2{look.x * 0.045f, look.y * 0.05f}, {0.055f, 0.065f},
                           Faded(Pupil, alpha));
    }
}

}  // namespace

// The pointer leads into the static table, so it stays valid while the program runs.
const Color* HeroArt::SkinColor(std::string_view skin) {
    for (const Skin& s : Skins) {
        if (s.Name == skin) {
            return &s.Body;
        }
    }
    return nullptr;
}

std::string_view HeroArt::SkinOfClip(std::string_view clip) {
    // Without an underscore, find gives npos and substr keeps the whole name, so a bare "sky" is
    // found too. A returned skin looks into the caller's characters and must not outlive them.
    const size_t cut = clip.find('_');
    const std::string_view skin = clip.substr(0, cut);
    return SkinColor(skin) != nullptr ? skin : std::string_view{};
}

void HeroArt::Draw(Painter& painter, const Painter::Placement& at, std::string_view skin,
                   const Pose& pose) {
    const float a = pose.Alpha;
    // The shadow stays on the ground while the body bobs.
    painter.FillEllipseLocal(at, {0.0f, 0.02f}, {0.38f, 0.09f}, Faded(Hex(0x000000, 0.35f), a));
    Painter::Placement body = at;
    // The lift goes through the placement, so it scales and turns with the hero.
    body.Origin = at.Map({0.0f, pose.Bob});
    const Color colour = pose.Body;
    // An outline, the rounded body (a circle over a rounded box) and a lighter belly.
    painter.FillRoundedLocal(body, {0.0f, 0.33f}, {0.86f, 0.64f}, 0.2f, Faded(Outline, a));
    painter.FillEllipseLocal(body, {0.0f, 0.62f}, {0.43f, 0.4f}, Faded(Outline, a));
    // Both outline shapes come before both coloured ones; otherwise the dark ellipse would cut
    // across the coloured box.
    painter.FillRoundedLocal(body, {0.0f, 0.33f}, {0.78f, 0.58f}, 0.17f, Faded(colour, a));
    painter.FillEllipseLocal(body, {0.0f, 0.62f}, {0.39f, 0.36f}, Faded(colour, a));
    painter.FillEllipseLocal(body, {0.0f, 0.24f}, {0.22f, 0.16f}, Faded(Shade(colour, 1.35f), a));
    // Feet.
    for (float side : {-1.0f, 1.0f}) {
        painter.FillEllipseLocal(body, {side * 0.2f, 0.04f}, {0.14f, 0.07f},
                                 Faded(Shade(colour, 0.6f), a));
    }
    DrawEyes(painter, body, 0.66f, pose.Look, a);
    // 0.98 is the top of the coloured ellipse, 0.62 + 0.36.
    DrawAccent(painter, body, skin, 0.98f, a);
}

void HeroArt::DrawIcon(Painter& painter, Vector2 centre, float size, std::string_view skin,
                       float alpha) {
    const Color* colour = SkinColor(skin);
    Painter::Placement at;
    at.PixelsPerUnit = size;
    // The origin sits half a box below the centre, so local heights 0 to 1 span the box.
    at.Origin = {centre.x, centre.y + size * 0.5f};
    painter.FillEllipseLocal(at, {0.0f, 0.45f}, {0.42f, 0.4f}, Faded(Outline, alpha));
    painter.FillEllipseLocal(at, {0.0f, 0.45f}, {0.37f, 0.35f},
                             Faded(colour != nullptr ? *colour : Skins[0].Body, alpha));
    DrawEyes(painter, at, 0.48f, {}, alpha);
    Painter::Placement small = at;
    // The accent keeps its size and only moves down: 0.92 - 0.12 = 0.80 is the top of the coloured
    // head, 0.45 + 0.35.
    small.Origin = at.Map({0.0f, -0.12f});
    DrawAccent(painter, small, skin, 0.92f, alpha);
}
