#pragma once

#include <string_view>

#include "platform/engine/Color.h"
#include "platform/sdl/Painter.h"

// The generated art of the heroes: a rounded body with two eyes that look along the move
// direction, a shadow under the feet and one accent per skin (hat, ears, band or antenna).
// Skins are named by the heroes' animator override sets ("sunny", "berry", "mint", "sky");
// any other name draws the first skin's shape in the sprite's own colour.
class HeroArt {
public:
    // The skin's body colour, or nullptr for a name that is no skin.
    static const Color* SkinColor(std::string_view skin);
    // The skin named by an animation clip of the form "<skin>_<state>" ("sky_walk_side").
    static std::string_view SkinOfClip(std::string_view clip);

    struct Pose {
        Vector2 Look;        // where the eyes look (-1..1 each; zero: ahead)
        float Bob = 0.0f;    // body lift in units (walking)
        float Alpha = 1.0f;  // an eliminated hero fades
        Color Body = Hex(0x3DD68C);
    };

    // A whole hero about one unit tall with its feet at the placement's origin.
    static void Draw(Painter& painter, const Painter::Placement& at, std::string_view skin,
                     const Pose& pose);
    // The hero's head only, filling a box of `size` pixels centred at `centre` (score icons).
    static void DrawIcon(Painter& painter, Vector2 centre, float size, std::string_view skin,
                         float alpha);
};
