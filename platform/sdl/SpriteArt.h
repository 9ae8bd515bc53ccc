#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/sdl/Painter.h"

// The generated art of named world sprites: flat shapes in the look's strong colours, drawn
// to fill a sprite's size about its centre ("star", "bomb", "rocket", ...). Hazards are red
// and orange, pickups yellow with a white glint, solid props in wood and stone. Some art moves
// with the clock (a bomb's warning ring pulses, flames flicker); some leaves an effect where
// its object vanishes (a bomb's blast, a goal's flash when the ball goes in).
class SpriteArt {
public:
    // The names that have art.
    static const std::vector<std::string_view>& Names();
    static bool Has(std::string_view name);

    // Draws `name` filling `size` (units) about the placement's origin; `tint` scales the
    // art's alpha (and colours the art that takes its sprite's colour: "disc");
    // `clock` is seconds of the unscaled clock. Returns false, drawing nothing, for a name
    // without art.
    static bool Draw(Painter& painter, const Painter::Placement& at, std::string_view name,
                     Vector2 size, Color tint, double clock);

    // The effect left where an object drawn as `name` vanishes ("" for none).
    static std::string_view VanishEffect(std::string_view name);

    // Effects: "blast", "flash" (a goal) and "puff" (an eliminated hero), `age` seconds after
    // they began, about `centre` pixels, `size` units across. Returns false once it is over.
    static bool DrawEffect(Painter& painter, Vector2 centre, float pixelsPerUnit,
                           std::string_view effect, float size, float age);
};
