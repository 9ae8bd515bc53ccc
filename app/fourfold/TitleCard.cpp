/*
 * Paints the title screen in view pixels and tests the pointer against its one button. Draw and
 * OnPlay both take the button's box from PlayBox, so the area that lights up under the pointer is
 * the area that reacts to it. Nothing is kept between calls: pointer, pressed state and view size
 * come in afresh each time.
 */
#include "app/fourfold/TitleCard.h"

#include <array>
#include <string>

#include "platform/sdl/HeroArt.h"
#include "platform/sdl/SceneRenderer.h"

namespace {

// The play button on the 1280 x 720 design, centred horizontally.
constexpr Vector2 PlaySize{420.0f, 84.0f};
constexpr float PlayTop = 300.0f;

struct Box {
    Vector2 Min;
    Vector2 Size;
};

// Scales by height alone, so extra width only moves the button sideways. At 1920 x 1080 s is 1.5,
// which gives a size of 630 x 126 and a corner at (645, 450).
Box PlayBox(float width, float height) {
    const float s = height / 720.0f;
    return {{(width - PlaySize.x * s) * 0.5f, PlayTop * s}, PlaySize * s};
}

// Measures with the same size and weight as it draws; otherwise the text would sit off centre.
void Centred(SceneRenderer& r, const std::string& text, float y, int size, bool bold, Color color) {
    const Vector2 m = r.Texts().Measure(text, size, bold);
    r.Texts().Draw(text, {(static_cast<float>(r.View().w) - m.x) * 0.5f, y}, size, bold, color);
}

}  // namespace

bool TitleCard::OnPlay(Vector2 point, float viewWidth, float viewHeight) {
    const Box box = PlayBox(viewWidth, viewHeight);
    // All four edges count as inside.
    return point.x >= box.Min.x && point.y >= box.Min.y && point.x <= box.Min.x + box.Size.x &&
           point.y <= box.Min.y + box.Size.y;
}

void TitleCard::Draw(SceneRenderer& renderer, Vector2 pointer, bool held) {
    const float w = static_cast<float>(renderer.View().w);
    const float h = static_cast<float>(renderer.View().h);
    const float s = renderer.DesignScale();
    Painter& p = renderer.Shapes();
    p.FillRect({0, 0}, {w, h}, Hex(0x1E2433));
    // The band ends at 1.04 of the height, past the lower edge, so no strip of the background
    // shows below it.
    p.FillRect({0, h * 0.66f}, {w, h * 0.38f}, Hex(0x2E3650));
    p.FillRect({0, h * 0.66f}, {w, 4 * s}, Hex(0x6B7899));

    // The four skins side by side on the lighter band.
    const std::array<const char*, 4> skins{"mint", "berry", "sky", "sunny"};
    for (size_t i = 0; i < skins.size(); ++i) {
        Painter::Placement at;
        at.PixelsPerUnit = 110.0f * s;
        // The offsets are -1.5, -0.5, 0.5 and 1.5 steps of 190 design pixels: -285, -95, 95 and
        // 285, a row centred on the view.
        at.Origin = {w * 0.5f + (static_cast<float>(i) - 1.5f) * 190.0f * s, h * 0.66f + 130 * s};
        HeroArt::Pose pose;
        // The result is dereferenced at once, so a name put in the array must be one SkinColor
        // knows.
        pose.Body = *HeroArt::SkinColor(skins[i]);
        pose.Look = Vector2{i < 2 ? 1.0f : -1.0f, -0.2f}.Normalized();
        HeroArt::Draw(p, at, skins[i], pose);
    }

    Centred(renderer, "FOURFOLD", 70 * s, static_cast<int>(96 * s), true, Hex(0xF5F7FA));
    Centred(renderer, "A party game of quick rounds for four", 196 * s, static_cast<int>(26 * s),
            false, Hex(0xA8B0C3));

    const Box play = PlayBox(w, h);
    const bool over = OnPlay(pointer, w, h);
    Color green = Hex(0x30A46C);
    if (over) {
        // The pressed look needs the pointer on the button; a press elsewhere leaves the plain
        // green.
        green = held ? Shade(green, 0.85f) : Shade(green, 1.1f);
    }
    p.FillRoundedRect(play.Min, play.Size, 12 * s, green);
    const int label = static_cast<int>(34 * s);
    const Vector2 m = renderer.Texts().Measure("Play against bots", label, true);
    renderer.Texts().Draw("Play against bots", play.Min + (play.Size - m) * 0.5f, label, true,
                          Hex(0xF5F7FA));
    Centred(renderer, "Enter, click, tap or (A) to start    Esc to quit", 410 * s,
            static_cast<int>(20 * s), false, Hex(0xA8B0C3));
    Centred(renderer,
            "Move: arrows / WASD / left stick    Jump: space / (A)    Buttons: click or Enter",
            h - 40 * s, static_cast<int>(18 * s), false, Hex(0xA8B0C3));
}
