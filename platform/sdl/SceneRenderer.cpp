/*
 * Draws one frame of an app: the letterboxed view, the scene seen through its main camera, and the
 * canvas interface on top. Draw sets `_view` and `_clock`, which the other methods read, so it has
 * to come first. DrawWorld decides the painting order and leaves the local hero, its pointer and
 * its tags to the end. DrawEffects compares the scene with what it remembered a frame ago and
 * starts an animation where something vanished or a hero faded; `_watched` and `_effects`
 * therefore live on between frames, while `_plainBoxes` and `_labelBoxes` are refilled in each
 * DrawWorld.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/engine/App.h"
#include "platform/engine/Contrast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/HeroArt.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

// A UI image of a hero's head alone; what follows the prefix is the skin, as in "skin_mint".
constexpr std::string_view IconPrefix = "skin_";
// A UI image of a whole hero standing in its box ("hero_mint").
constexpr std::string_view HeroPrefix = "hero_";
// Canvas font sizes from this one up are titles, drawn bold.
constexpr int BoldFromSize = 56;
const Color LetterboxColor = Hex(0x0B0E15);
const Color PanelBorder = Hex(0xFFFFFF, 0x22 / 255.0f);
const Color LabelOutline = Hex(0x0B0E15, 0.9f);
const Color LabelPlate = Hex(0x11151F, 0.92f);
const Color RingEdge = Hex(0x0B0E15, 0.85f);
// A hero whose alpha falls below this has been eliminated.
constexpr float FadedAlpha = 0.5f;
// The attack state of a weapon, which swings it.
constexpr std::string_view SwingState = "weapon_hammer_up";

Vector2 BoxMin(SDL_FRect box) {
    return {box.x, box.y};
}
Vector2 BoxSize(SDL_FRect box) {
    return {box.w, box.h};
}
bool Contains(SDL_FRect box, Vector2 p) {
    // The edges belong to the box here, while in Overlaps two boxes that merely touch do not
    // overlap.
    return p.x >= box.x && p.y >= box.y && p.x <= box.x + box.w && p.y <= box.y + box.h;
}

// A hero: a capsule drawn with the generated art, its skin from the clip its animator plays.
bool IsHero(const SpriteRenderer& sprite) {
    // A capsule without an animator is no hero and is drawn by DrawSprite as a plain capsule.
    return sprite.Shape() == SpriteShape::Capsule && sprite.GetComponent<Animator>() != nullptr;
}

// Whether `component` belongs to the local player's hero (the one with the bright ring): on it
// or on anything it carries.
bool OfLocalHero(const Component& component) {
    // The climb starts at the object itself and goes up through its parents, so a weapon or a tag
    // below the hero counts too. Without a bright sprite in the scene the answer is false for
    // everything, and the local group in DrawWorld stays empty.
    for (const Transform* t = &component.GetTransform(); t != nullptr; t = t->Parent()) {
        const auto* sprite = t->GetGameObject().GetComponent<SpriteRenderer>();
        if (sprite != nullptr && sprite->Bright()) {
            return true;
        }
    }
    return false;
}

bool Overlaps(SDL_FRect a, SDL_FRect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where the eyes of a hero look: along its move, as its animator's parameters say; standing,
// the way it faces (the art faces left; a mirrored hero faces right).
Vector2 LookOf(const Animator* animator, bool flipX) {
    const int h = animator != nullptr ? animator->GetInteger("horizontal") : 0;
    const int v = animator != nullptr ? animator->GetInteger("vertical") : 0;
    // Only a purely vertical move turns the eyes straight up or down; a diagonal one looks
    // sideways, as standing does.
    if (v != 0 && h == 0) {
        return {0.0f, static_cast<float>(v)};
    }
    return Vector2{flipX ? 1.0f : -1.0f, -0.25f}.Normalized();
}

TextPainter::Align LineAlign(TextAlignment alignment) {
    // The alignments count row by row, three columns to a row, so the remainder is the column. The
    // cast needs TextPainter::Align to list its values in the same left, centre, right order.
    return static_cast<TextPainter::Align>(static_cast<int>(alignment) % 3);
}

// Top-left corner of a block of `size` placed in `box` by `alignment`.
Vector2 Place(TextAlignment alignment, SDL_FRect box, Vector2 size) {
    // Value 5 is column 2, row 1: the right edge, centred in height. A block 80 wide in a box 200
    // wide is moved by 0, 60 or 120 pixels for columns 0, 1 and 2. A block larger than the box
    // gets a negative shift and sticks out instead of being cut.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    return {box.x + (box.w - size.x) * 0.5f * static_cast<float>(column),
            box.y + (box.h - size.y) * 0.5f * static_cast<float>(row)};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFolder)
    : _renderer(renderer), _painter(renderer), _text(renderer, fontFolder) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SDL_Rect SceneRenderer::Letterbox(int width, int height) {
    // The empty rectangle tells Draw to stop after clearing.
    if (width <= 0 || height <= 0) {
        return {0, 0, 0, 0};
    }
    int w = width;
    int h = static_cast<int>(std::lround(static_cast<float>(width) / Aspect));
    // Full width is tried first and full height taken when that is too tall. At 16:9, an output of
    // 1600 x 1200 gets a view 900 high with bars of 150 above and below; 2000 x 900 would need
    // 1125, so the view becomes 1600 x 900 with bars of 200 at the sides.
    if (h > height) {
        h = height;
        w = static_cast<int>(std::lround(static_cast<float>(height) * Aspect));
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

void SceneRenderer::Draw(App& app) {
    int width = 0;
    int height = 0;
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    const SDL_Color bars = ToSdl(LetterboxColor);
    SDL_SetRenderDrawColor(_renderer, bars.r, bars.g, bars.b, 255);
    // The clear covers the whole output, whatever the viewport, and so paints the bars; DrawWorld
    // then paints over the view.
    SDL_RenderClear(_renderer);
    _view = Letterbox(width, height);
    if (_view.w <= 0 || _view.h <= 0) {
        return;
    }
    // From here on coordinates count from the view's top-left corner, not the window's.
    SDL_RenderSetViewport(_renderer, &_view);
    App::Scope scope(app);
    // This follows the check for an empty view because Screen refuses a size that is not positive
    // and logs an error.
    Screen::Of(app).Resize({static_cast<float>(_view.w), static_cast<float>(_view.h)});
    // Read once, so that everything animated in this frame agrees on the time.
    _clock = app.GetTimeState().UnscaledNow;
    Scene& scene = app.GetScene();
    DrawWorld(app, scene);
    DrawInterface(app, scene);
    _text.EndFrame();
}

void SceneRenderer::DrawWorld(App& app, Scene& scene) {
    const Vector2 view{static_cast<float>(_view.w), static_cast<float>(_view.h)};
    const Camera* camera = Camera::MainIn(scene);
    const Color background = camera != nullptr ? camera->BackgroundColor() : Hex(0x1E2433);
    // The background is forced opaque, or a translucent camera colour would let the bars' colour
    // through.
    _painter.FillRect({0, 0}, view, WithAlpha(background, 1.0f));
    const float size = camera != nullptr ? camera->OrthographicSize() : Camera::DefaultSize;
    const Vector2 centre =
        camera != nullptr ? camera->GetTransform().Position().XY() : Vector2::Zero();
    // `size` is half the height, so the view is 2 * size units high: 720 pixels at 5.5 make 720 /
    // 11 = 65.5 pixels per unit.
    const float pixelsPerUnit = view.y / (2.0f * size);
    (void)app;

    std::vector<SpriteRenderer*> sprites = scene.FindObjectsOfType<SpriteRenderer>();
    // The sort must be stable, since sprites of equal order have to keep the order in which the
    // scene lists them; otherwise they could swap places from frame to frame.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->SortingOrder() < b->SortingOrder();
                     });
    // The local hero (the one with the bright ring), what it carries and its tag are drawn
    // after everything else, so that where heroes bunch no other tag or body hides it.
    const auto own = std::stable_partition(
        sprites.begin(), sprites.end(), [](const SpriteRenderer* s) { return !OfLocalHero(*s); });
    std::vector<const Text*> labels;
    for (const Text* text : scene.FindObjectsOfType<Text>()) {
        // Text below a canvas belongs to DrawInterface; drawing it here as well would show it
        // twice.
        if (text->GetGameObject().GetComponentInParent<Canvas>() == nullptr) {
            labels.push_back(text);
        }
    }
    const auto ownLabels = std::stable_partition(
        labels.begin(), labels.end(), [](const Text* text) { return !OfLocalHero(*text); });
    // The drawn bodies of the heroes (with the ring round the feet), in view pixels: the local
    // one, which other tags step aside from, and the others, which its pointer leaves in sight.
    std::vector<SDL_FRect> mine;
    std::vector<SDL_FRect> bodies;
    for (const SpriteRenderer* sprite : sprites) {
        if (IsHero(*sprite) && sprite->Enabled()) {
            const Vector2 feet =
                Camera::WorldToScreen(sprite->GetTransform().Position().XY(), centre, size, view);
            const Vector3 scale = sprite->GetTransform().LossyScale();
            const Vector2 body{std::abs(sprite->Size().x * scale.x) * pixelsPerUnit,
                               std::abs(sprite->Size().y * scale.y) * pixelsPerUnit};
            // A hero's position is at its feet, so the box reaches up by the body's height and
            // down by a quarter unit for the ring. Its width is at least 5.6 * 0.25 = 1.4 units,
            // so a body one unit wide still gets the room its ring takes.
            const float ring = 0.25f * pixelsPerUnit;
            (sprite->Bright() ? mine : bodies)
                .push_back({feet.x - std::max(body.x * 0.5f, ring * 2.8f), feet.y - body.y,
                            std::max(body.x, ring * 5.6f), body.y + ring});
        }
    }
    // DrawSprite and DrawWorldLabel append to these lists, so they are emptied before the first
    // call.
    _plainBoxes.clear();
    _labelBoxes.clear();
    for (auto it = sprites.begin(); it != own; ++it) {
        DrawSprite(**it, centre, pixelsPerUnit);
    }
    // Effects lie over the other sprites but under the tags, so a puff never hides a name.
    DrawEffects(scene, centre, pixelsPerUnit);
    for (auto it = labels.begin(); it != ownLabels; ++it) {
        DrawWorldLabel(**it, centre, pixelsPerUnit, mine);
    }
    // The partition kept the sorting order inside each group, so the hero and what it carries
    // still overlap correctly among themselves.
    for (auto it = own; it != sprites.end(); ++it) {
        DrawSprite(**it, centre, pixelsPerUnit);
    }
    // A second loop, so that the pointer lies over everything the hero carries and not just over
    // what was drawn before it.
    for (auto it = own; it != sprites.end(); ++it) {
        if (!(*it)->Pointer().empty() && (*it)->Enabled()) {
            DrawPointer(
                **it,
                Camera::WorldToScreen((*it)->GetTransform().Position().XY(), centre, size, view),
                pixelsPerUnit, bodies);
        }
    }
    // The list to keep clear is empty here: the hero's own tag need not step aside from its own
    // body.
    for (auto it = ownLabels; it != labels.end(); ++it) {
        DrawWorldLabel(**it, centre, pixelsPerUnit, {});
    }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, Vector2 centre, float pixelsPerUnit) {
    if (!sprite.Enabled()) {
        return;
    }
    const Transform& transform = sprite.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector2 view{static_cast<float>(_view.w), static_cast<float>(_view.h)};
    Painter::Placement at;
    // The half height is recovered from the scale, undoing the sum in DrawWorld: 720 / (2 * 65.5)
    // is 5.5 again.
    at.Origin = Camera::WorldToScreen(transform.Position().XY(), centre,
                                      view.y / (2.0f * pixelsPerUnit), view);
    at.PixelsPerUnit = pixelsPerUnit;
    at.Rotation = transform.Rotation();
    at.Scale = {scale.x, scale.y};
    at.FlipX = sprite.FlipX();
    at.FlipY = sprite.FlipY();
    const Vector2 size = sprite.Size();
    // Off-screen sprites cost nothing.
    const float reach = (std::abs(size.x * scale.x) + std::abs(size.y * scale.y)) * pixelsPerUnit;
    // Width plus height is more than the distance from the origin to any corner, whether the shape
    // is centred on its origin or stands on it, so no rotation can bring a skipped one into view.
    if (at.Origin.x + reach < 0.0f || at.Origin.x - reach > view.x || at.Origin.y + reach < 0.0f ||
        at.Origin.y - reach > view.y) {
        return;
    }
    const Color color = sprite.GetColor();
    const auto* animator = sprite.GetComponent<Animator>();
    // Heroes branch off before the switch, which handles a capsule only when it has no animator.
    if (sprite.Shape() == SpriteShape::Capsule && animator != nullptr) {
        DrawHero(sprite, at);
        return;
    }
    if (sprite.Shape() == SpriteShape::Sprite) {
        // The sine runs from 0 to 1 at half time and back to 0, so the weapon is turned 110
        // degrees clockwise in the middle and is upright again at the end. The limit of 1 keeps a
        // longer time from swinging it the other way.
        if (animator != nullptr && animator->CurrentState() == SwingState) {
            // The swing: up and over, back by the end of the state.
            at.Rotation -=
                110.0f * std::sin(std::min(1.0f, animator->NormalizedTime()) * 3.14159265f);
        }
        // When the art reports that it drew nothing, the name is noted in `_plainBoxes` and the
        // sprite shares the Box case below, so it stays visible as a flat box.
        if (SpriteArt::Draw(_painter, at, sprite.SpriteName(), size, color, _clock)) {
            return;
        }
        _plainBoxes.push_back(sprite.SpriteName());
    }
    switch (sprite.Shape()) {
        case SpriteShape::Box:
        case SpriteShape::Sprite:
            _painter.FillRectLocal(at, {}, size, color);
            break;
        case SpriteShape::Circle:
            _painter.FillEllipseLocal(at, {}, size * 0.5f, color);
            break;
        case SpriteShape::Triangle:
            _painter.FillTriangleLocal(at, {-size.x * 0.5f, -size.y * 0.5f},
                                       {size.x * 0.5f, -size.y * 0.5f}, {0.0f, size.y * 0.5f},
                                       color);
            break;
        case SpriteShape::Capsule:
            // Half the shorter side is the largest radius the outline allows and gives fully round
            // ends.
            _painter.FillRoundedLocal(at, {}, size, std::min(size.x, size.y) * 0.5f, color);
            break;
    }
}

// Draws the ring first and the body over it. The placement is taken by value because its mirroring
// and scale are changed here. The animator is used without a check, so the caller must have made
// sure that there is one, as DrawSprite does.
void SceneRenderer::DrawHero(const SpriteRenderer& sprite, Painter::Placement at) {
    const auto* animator = sprite.GetComponent<Animator>();
    const Transform& transform = sprite.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector2 size = sprite.Size();
    const Color color = sprite.GetColor();
    // The skin comes from the clip its animator plays.
    const std::string clip = animator->CurrentClip();
    // The skin may be a view into `clip`, so that string has to live until the last use of `skin`
    // below.
    const std::string_view skin = HeroArt::SkinOfClip(clip);
    HeroArt::Pose pose;
    pose.Alpha = color.a;
    const Color* body = HeroArt::SkinColor(skin);
    // The fallback colour is made opaque because the fade already travels in `pose.Alpha`.
    pose.Body = body != nullptr ? *body : WithAlpha(color, 1.0f);
    pose.Look = LookOf(animator, sprite.FlipX());
    // The test is for a prefix, so every walking state counts. The absolute sine lifts the body
    // twice per cycle, by at most 0.05 units.
    if (animator->CurrentState().rfind("walk", 0) == 0) {
        pose.Bob = 0.05f * std::abs(std::sin(animator->NormalizedTime() * 6.2831853f));
    }
    // Facing is already expressed by where the eyes look, so the art itself is not mirrored.
    at.FlipX = false;
    // The art's natural width belongs to a sprite 0.8 units wide: a size of 0.8 x 1 draws it
    // unchanged, and 1.6 twice as wide.
    at.Scale = {scale.x * size.x / 0.8f, scale.y * size.y};
    const Color ring = sprite.Ring();
    if (ring.a > 0.0f && color.a >= FadedAlpha) {
        // The seat's ring round the feet, edged dark so that it reads on light and dark
        // fields alike; the local player's own hero wears it wider with a white rim.
        const float grow = sprite.Bright() ? 1.2f : 1.0f;
        // The radii are (0.56, 0.2), or (0.672, 0.24) for the bright ring. The dark ring is
        // painted first and 0.03 wider on both sides, so its edges remain beside the coloured
        // band; the white rim of 0.035 then covers the outer one. The innermost height is 0.08 in
        // both cases; a wider band needs a larger radius to keep it above zero.
        const Vector2 outer = Vector2{0.56f, 0.2f} * grow;
        const float width = sprite.Bright() ? 0.13f : 0.09f;
        _painter.FillRingLocal(at, {0.0f, 0.02f}, outer - Vector2{width + 0.03f, width + 0.03f},
                               outer + Vector2{0.03f, 0.03f}, RingEdge);
        _painter.FillRingLocal(at, {0.0f, 0.02f}, outer - Vector2{width, width}, outer,
                               WithAlpha(ring, 1.0f));
        if (sprite.Bright()) {
            _painter.FillRingLocal(at, {0.0f, 0.02f}, outer, outer + Vector2{0.035f, 0.035f},
                                   Hex(0xFFFFFF));
        }
    }
    // Applied only after the ring is drawn, so that a jump stretches the body while the ring keeps
    // its shape on the ground.
    const Vector2 squash = sprite.Squash();
    at.Scale = {at.Scale.x * squash.x, at.Scale.y * squash.y};
    HeroArt::Draw(_painter, at, skin, pose);
}

void SceneRenderer::DrawPointer(const SpriteRenderer& sprite, Vector2 feet, float pixelsPerUnit,
                                const std::vector<SDL_FRect>& others) {
    // An arrow pointing at the hero, its caption on a dark plate beyond it: above the name tag,
    // or beside the body where that would leave the screen or hide another hero.
    const float bob = 0.12f * static_cast<float>(std::sin(_clock * 6.0));
    const float w = 0.34f * pixelsPerUnit;
    const float h = 0.36f * pixelsPerUnit;
    const float edge = 0.06f * pixelsPerUnit;
    const int pixels = std::max(10, static_cast<int>(std::lround(26.0f * DesignScale())));
    const Vector2 measured = _text.Measure(sprite.Pointer(), pixels, true);
    const float pad = 6.0f * DesignScale();
    const Vector2 plate{measured.x + pad * 2.0f, measured.y + pad};
    const Vector3 scale = sprite.GetTransform().LossyScale();
    const Vector2 body{std::abs(sprite.Size().x * scale.x) * pixelsPerUnit,
                       std::abs(sprite.Size().y * scale.y) * pixelsPerUnit};
    struct Layout {
        Vector2 Tip;
        Vector2 Towards;  // the way the arrow points, at the hero
        Vector2 PlateMin;
        SDL_FRect Box;  // arrow, edges and plate
    };
    // Builds a pointer backwards from its tip: the arrow's base lies behind it, then a gap of half
    // a pad, then the plate. `towards` must run along one axis, since the plate is shifted by half
    // its width or half its height depending on which component is set. The box includes the
    // plate's border of 2 pixels and serves the checks below.
    auto layout = [&](Vector2 tip, Vector2 towards) {
        const Vector2 back = tip - towards * (h + edge);
        const Vector2 plateCentre =
            back - Vector2{towards.x * plate.x * 0.5f, towards.y * plate.y * 0.5f} -
            towards * (pad * 0.5f);
        const Vector2 plateMin = plateCentre - plate * 0.5f - Vector2{2.0f, 2.0f};
        const Vector2 plateMax = plateCentre + plate * 0.5f + Vector2{2.0f, 2.0f};
        // Half the arrow's base with its edge, with x and y swapped so that it lies across the
        // arrow: pointing down, (0, 1), it extends along x.
        const Vector2 side{towards.y * (w + edge * 1.6f), towards.x * (w + edge * 1.6f)};
        const Vector2 min{std::min({plateMin.x, tip.x, back.x - std::abs(side.x)}),
                          std::min({plateMin.y, tip.y, back.y - std::abs(side.y)})};
        const Vector2 max{std::max({plateMax.x, tip.x, back.x + std::abs(side.x)}),
                          std::max({plateMax.y, tip.y, back.y + std::abs(side.y)})};
        return Layout{tip, towards, plateCentre - plate * 0.5f,
                      SDL_FRect{min.x, min.y, max.x - min.x, max.y - min.y}};
    };
    const float middle = feet.y - body.y * 0.5f;
    // Half the body plus 0.15 units and the swing; as the swing takes away at most 0.12, the tip
    // stays at least 0.03 units from the body.
    const float reach = body.x * 0.5f + (0.15f + bob) * pixelsPerUnit;
    // In order of preference: above, left, right. The arrow on the left points right and the one
    // on the right points left, so both point at the hero.
    const Layout layouts[] = {
        layout({feet.x, feet.y - (1.75f + bob) * pixelsPerUnit}, {0.0f, 1.0f}),
        layout({feet.x - reach, middle}, {1.0f, 0.0f}),
        layout({feet.x + reach, middle}, {-1.0f, 0.0f}),
    };
    const SDL_FRect view{0.0f, 0.0f, static_cast<float>(_view.w), static_cast<float>(_view.h)};
    auto inView = [&](SDL_FRect box) {
        return box.x >= view.x && box.y >= view.y && box.x + box.w <= view.w &&
               box.y + box.h <= view.h;
    };
    auto hidesNone = [&](SDL_FRect box) {
        return std::none_of(others.begin(), others.end(),
                            [&](SDL_FRect other) { return Overlaps(box, other); });
    };
    // Whole on screen and clear of the other heroes; else whole on screen.
    const Layout* chosen = nullptr;
    // If the place above hides another hero and the left one is clear, the first pass takes the
    // left. If all places that fit hide someone, the second pass takes the first that fits. Once
    // `chosen` is set, later candidates are passed over.
    for (const bool mustHideNone : {true, false}) {
        for (const Layout& candidate : layouts) {
            if (chosen == nullptr && inView(candidate.Box) &&
                (!mustHideNone || hidesNone(candidate.Box))) {
                chosen = &candidate;
            }
        }
    }
    Layout at = chosen != nullptr ? *chosen : layouts[0];
    if (chosen == nullptr) {
        // Nowhere whole on screen: pushed inside it, above the hero.
        const Vector2 shift{
            std::clamp(at.Box.x, 0.0f, std::max(0.0f, view.w - at.Box.w)) - at.Box.x,
            std::clamp(at.Box.y, 0.0f, std::max(0.0f, view.h - at.Box.h)) - at.Box.y};
        // Tip and plate move by the same shift, so the pointer keeps its shape. For a pointer
        // larger than the view the inner maximum keeps the clamp's bounds in order, and it is
        // pinned to the left or top edge.
        at.Tip = at.Tip + shift;
        at.PlateMin = at.PlateMin + shift;
    }
    Color colour = sprite.Ring();
    colour = colour.a > 0.0f ? WithAlpha(colour, 1.0f) : Hex(0xFFFFFF);
    const Vector2 d = at.Towards;
    const Vector2 across{d.y, d.x};  // perpendicular to the arrow (either way round)
    const Vector2 back = at.Tip - d * h;
    const Vector2 backEdge = at.Tip - d * (h + edge);
    // The larger white triangle goes first, and the coloured one over it leaves a white edge; the
    // plate below gets its border the same way.
    _painter.FillConvex({at.Tip + d * (edge * 1.6f), backEdge - across * (w + edge * 1.6f),
                         backEdge + across * (w + edge * 1.6f)},
                        Hex(0xFFFFFF));
    _painter.FillConvex({at.Tip, back - across * w, back + across * w}, colour);
    _painter.FillRoundedRect(at.PlateMin - Vector2{2.0f, 2.0f}, plate + Vector2{4.0f, 4.0f},
                             8.0f * DesignScale(), Hex(0xFFFFFF));
    _painter.FillRoundedRect(at.PlateMin, plate, 7.0f * DesignScale(), Hex(0x11151F));
    _text.Draw(sprite.Pointer(), {at.PlateMin.x + pad, at.PlateMin.y + pad * 0.5f}, pixels, true,
               Hex(0xF5F7FA));
}

// Starts effects for what changed since the last frame, makes a new watch list from the scene as
// it is now, and then draws what is running. The old list has to be read before it is replaced, as
// it alone still knows where a vanished object was and how large.
void SceneRenderer::DrawEffects(Scene& scene, Vector2 centre, float pixelsPerUnit) {
    const Camera* camera = Camera::MainIn(scene);
    const Handle cameraHandle = camera != nullptr ? camera->GetGameObject().GetHandle() : Handle{};
    // The camera's object stands for the scene: when its handle changes, everything remembered is
    // dropped, or each object of the old scene would seem to vanish at once.
    if (!(cameraHandle == _camera)) {
        // Another scene: what vanished went with the old one.
        _camera = cameraHandle;
        _watched.clear();
        _effects.clear();
    }
    std::vector<Watched> next;
    for (const Watched& watched : _watched) {
        // Handles and not pointers are kept between frames, because the object may be gone by now.
        const GameObject* object = GameObject::FromHandle(watched.Object);
        const auto* sprite = object != nullptr && !object->IsDestroyed()
                                 ? object->GetComponent<SpriteRenderer>()
                                 : nullptr;
        // An object that is gone, destroyed, inactive or without its sprite counts as vanished.
        // Heroes are left out here; their puff comes from fading only.
        if (sprite == nullptr || !object->ActiveInHierarchy()) {
            if (watched.Effect != "puff") {
                _effects.push_back({watched.Effect, watched.World, watched.Size, _clock});
            }
            continue;
        }
        const bool faded = sprite->GetColor().a < FadedAlpha;
        // Starts on the one frame in which the hero crosses the limit: alpha going from 0.8 to 0.4
        // starts a puff, and in the next frame `Faded` is already set, so no second one follows.
        if (watched.Effect == "puff" && faded && !watched.Faded) {
            // The hero's position is at its feet, so the puff is raised by half a unit to the
            // middle of the body.
            _effects.push_back({"puff", watched.World + Vector2{0.0f, 0.5f}, 1.2f, _clock});
        }
    }
    for (const SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
        const bool hero = IsHero(*sprite);
        const std::string_view effect =
            hero ? std::string_view("puff") : SpriteArt::VanishEffect(sprite->SpriteName());
        // An empty name means that nothing is shown when this sprite goes, so it is not watched.
        if (effect.empty() || !sprite->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        const Vector2 size = sprite->Size();
        const Vector3 scale = sprite->GetTransform().LossyScale();
        next.push_back({sprite->GetGameObject().GetHandle(), std::string(effect),
                        sprite->GetTransform().Position().XY(),
                        std::max(std::abs(size.x * scale.x), std::abs(size.y * scale.y)),
                        sprite->GetColor().a < FadedAlpha});
    }
    _watched = std::move(next);
    const Vector2 view{static_cast<float>(_view.w), static_cast<float>(_view.h)};
    // Drawing and tidying up share one pass: the predicate runs once for each effect, draws it at
    // its present age, and removes it when DrawEffect returns false. An effect started above is
    // drawn in this same frame at age 0.
    std::erase_if(_effects, [&](const Running& effect) {
        const Vector2 at =
            Camera::WorldToScreen(effect.World, centre, view.y / (2.0f * pixelsPerUnit), view);
        return !SpriteArt::DrawEffect(_painter, at, pixelsPerUnit, effect.Effect, effect.Size,
                                      static_cast<float>(_clock - effect.Start));
    });
}

void SceneRenderer::DrawWorldLabel(const Text& text, Vector2 centre, float pixelsPerUnit,
                                   const std::vector<SDL_FRect>& keepClear) {
    if (!text.Enabled() || text.GetText().empty()) {
        return;
    }
    const Vector2 view{static_cast<float>(_view.w), static_cast<float>(_view.h)};
    const float size = view.y / (2.0f * pixelsPerUnit);
    // The label's position is the bottom centre of its text; the boxes below reach up from it.
    Vector2 at = Camera::WorldToScreen(text.GetTransform().Position().XY(), centre, size, view);
    const int pixels = std::max(
        8,
        static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * DesignScale() * 0.8f)));
    const Vector2 measured = _text.Measure(text.GetText(), pixels, true);
    // A dark plate under the text, so that it reads on any field; a hero's tag carries the
    // hero's ring colour along the plate's foot.
    const float pad = 5.0f * DesignScale();
    const float stripe = std::max(2.0f, 4.0f * DesignScale());
    // The text gets one and a half pads at each side and half a pad above and below, and the
    // stripe adds its own height at the foot. `plateMin` below uses the same offsets, so both must
    // change together.
    const Vector2 plateSize{measured.x + pad * 3.0f, measured.y + pad + stripe};
    // Only a sprite on the direct parent makes this a hero's tag; other labels get no stripe, are
    // not held on screen and do not step aside.
    const Transform* parent = text.GetTransform().Parent();
    const auto* owner =
        parent != nullptr ? parent->GetGameObject().GetComponent<SpriteRenderer>() : nullptr;
    if (owner != nullptr) {
        // The tag of a hero on screen stays whole on screen, also when the hero stands at an
        // edge and its tag would reach past it.
        const Vector2 hero =
            Camera::WorldToScreen(owner->GetTransform().Position().XY(), centre, size, view);
        // Once the hero itself is off screen, its tag may leave with it.
        if (hero.x >= 0.0f && hero.x <= view.x && hero.y >= 0.0f && hero.y <= view.y) {
            // The inner maximum keeps the upper bound from falling below the lower one when the
            // plate is wider than the view.
            at.x = std::clamp(at.x, plateSize.x * 0.5f,
                              std::max(plateSize.x * 0.5f, view.x - plateSize.x * 0.5f));
            // This lowest value puts the plate's top exactly at the view's top edge.
            at.y = std::max(at.y, measured.y + pad * 0.5f);
        }
    }
    // A tag that would lie over the local hero's body steps aside to the nearer side of it that
    // leaves it whole on screen.
    for (const SDL_FRect clear : owner != nullptr ? keepClear : std::vector<SDL_FRect>{}) {
        // Worked out anew for each body, because an earlier one may have moved the tag.
        const SDL_FRect plate{at.x - plateSize.x * 0.5f, at.y - measured.y - pad * 0.5f,
                              plateSize.x, plateSize.y};
        if (!Overlaps(plate, clear)) {
            continue;
        }
        const float gap = 2.0f * DesignScale();
        const float left = clear.x - gap - plateSize.x * 0.5f;
        const float right = clear.x + clear.w + gap + plateSize.x * 0.5f;
        const bool leftFits = left - plateSize.x * 0.5f >= 0.0f;
        const bool rightFits = right + plateSize.x * 0.5f <= view.x;
        const bool leftNearer = std::abs(left - at.x) <= std::abs(right - at.x);
        // With a body from 300 to 400, a plate 80 wide and a gap of 2, the centres to choose from
        // are 258 and 442. A tag at 340 is 82 from the left one and 102 from the right one, so it
        // goes left if that fits, else right. If neither side fits, it stays where it is.
        at.x = leftFits && (leftNearer || !rightFits) ? left : rightFits ? right : at.x;
    }
    const SDL_FRect box{at.x - measured.x * 0.5f, at.y - measured.y, measured.x, measured.y};
    // Noted after all the moves, so the box is where the text really appears.
    _labelBoxes.push_back({&text, box});
    const Vector2 plateMin{box.x - pad * 1.5f, box.y - pad * 0.5f};
    // The plate's alpha is multiplied by the text's, so that the tag fades as a whole.
    _painter.FillRoundedRect(plateMin, plateSize, 6.0f * DesignScale(),
                             WithAlpha(LabelPlate, LabelPlate.a * text.GetColor().a));
    if (owner != nullptr && owner->Ring().a > 0.0f) {
        _painter.FillRect({plateMin.x + pad, plateMin.y + plateSize.y - stripe - pad * 0.4f},
                          {plateSize.x - pad * 2.0f, stripe},
                          WithAlpha(owner->Ring(), text.GetColor().a));
    }
    _text.DrawOutlined(text.GetText(), Place(TextAlignment::MiddleCenter, box, measured), pixels,
                       true, text.GetColor(), LabelOutline);
}

void SceneRenderer::DrawInterface(App& app, Scene& scene) {
    // The text label of the focused input field shows the caret.
    std::unordered_set<const Text*> carets;
    // The focused labels are gathered first because a field and its label are separate components,
    // and the drawing loop below meets only the label.
    for (const InputField* field : scene.FindObjectsOfType<InputField>()) {
        if (field->IsFocused() && field->TextComponent() != nullptr) {
            carets.insert(field->TextComponent());
        }
    }
    for (GameObject* object : Canvas::DrawOrder(scene)) {
        const auto* rect = object->GetComponent<UiRect>();
        const auto* canvas = object->GetComponentInParent<Canvas>();
        if (rect == nullptr) {
            continue;
        }
        const UiBox box = rect->ScreenBox();
        const SDL_FRect pixels{box.Min.x, box.Min.y, box.Size.x, box.Size.y};
        // The image goes before the text of the same object, so a caption lies on its own
        // background.
        if (const auto* image = object->GetComponent<Image>(); image && image->Enabled()) {
            DrawImage(app, *image, *object, pixels);
        }
        if (const auto* text = object->GetComponent<Text>(); text && text->Enabled()) {
            DrawLabel(*text, canvas, pixels, carets.contains(text));
        }
    }
}

void SceneRenderer::DrawImage(App& app, const Image& image, const GameObject& object,
                              SDL_FRect box) {
    Color color = image.GetColor();
    const auto* button = object.GetComponent<Button>();
    if (button != nullptr) {
        const Input* input = app.Find<Input>();
        // Without an input the pointer is put at (-1, -1), outside the view, so that a button
        // within it shows no highlight.
        const Vector2 pointer = input != nullptr ? input->PointerPosition() : Vector2{-1, -1};
        // The order matters: a button that cannot be used is faded and shows neither press nor
        // highlight, and a press wins over the highlight. Pressed means held with the pointer on
        // the button now, wherever the press began.
        if (!button->Operable()) {
            color.a *= 0.4f;
        } else if (input != nullptr && input->PointerHeld() && Contains(box, pointer)) {
            color = Shade(color, 0.85f);
        } else if (Contains(box, pointer)) {
            color = Shade(color, 1.1f);
        }
    }
    const std::string& sprite = image.Sprite();
    // Only the alpha of the image's colour reaches the icon; its body colour comes from the skin.
    if (sprite.rfind(IconPrefix, 0) == 0) {
        HeroArt::DrawIcon(_painter, {box.x + box.w * 0.5f, box.y + box.h * 0.5f},
                          std::min(box.w, box.h),
                          std::string_view(sprite).substr(IconPrefix.size()), color.a);
        return;
    }
    if (sprite.rfind(HeroPrefix, 0) == 0) {
        const std::string_view skin = std::string_view(sprite).substr(HeroPrefix.size());
        Painter::Placement at;
        // The hero takes 72 percent of the shorter side and stands at 90 percent of the height: in
        // a box of 100 x 100 its feet are at 90 and its top is near 18.
        at.PixelsPerUnit = std::min(box.w, box.h) * 0.72f;
        at.Origin = {box.x + box.w * 0.5f, box.y + box.h * 0.9f};
        HeroArt::Pose pose;
        pose.Alpha = color.a;
        const Color* body = HeroArt::SkinColor(skin);
        // An unknown skin keeps the default body colour of Pose, as an image has no sprite colour
        // meant for it.
        pose.Body = body != nullptr ? *body : pose.Body;
        pose.Look = {0.3f, -0.2f};
        HeroArt::Draw(_painter, at, skin, pose);
        return;
    }
    // Taken from the full box, before a fill cuts it down; for a thin remainder the outline limits
    // the radius further.
    const float radius = std::min(12.0f * DesignScale(), std::min(box.w, box.h) * 0.25f);
    switch (image.Fill()) {
        case ImageFill::Radial: {
            const Vector2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
            const float r = std::min(box.w, box.h) * 0.5f;
            // A dial: the fill as a ring round a dark face that leaves room for a number.
            _painter.FillEllipse(centre, {r, r}, Hex(0x11151F, 0.85f));
            // The slice is covered by the opaque face of 78 percent, which leaves a ring: for a
            // radius of 50 it runs from 39 to 47.5 pixels.
            _painter.FillPie(centre, r * 0.95f, image.FillAmount(), color);
            _painter.FillEllipse(centre, {r * 0.78f, r * 0.78f}, Hex(0x11151F, 1.0f));
            return;
        }
        case ImageFill::Horizontal:
            box.w *= image.FillAmount();
            break;
        case ImageFill::Vertical:
            // The fill rises from the bottom, so the top edge moves down first, while `box.h` is
            // still the full height: y 100 and height 80 at a quarter become y 160 and height 20.
            box.y += box.h * (1.0f - image.FillAmount());
            box.h *= image.FillAmount();
            break;
        case ImageFill::None:
            break;
    }
    // A bar with nothing in it ends here, before the border is drawn.
    if (box.w <= 0.0f || box.h <= 0.0f) {
        return;
    }
    _painter.FillRoundedRect(BoxMin(box), BoxSize(box), radius, color);
    if (color.a < 0.99f && button == nullptr) {
        // A translucent panel gets a thin light border.
        const float line = std::max(1.0f, 2.0f * DesignScale() * 0.5f);
        // The four lines stop short of the rounded corners by the radius, since straight ones
        // would stick out there.
        _painter.FillRect({box.x + radius, box.y}, {box.w - 2 * radius, line}, PanelBorder);
        _painter.FillRect({box.x + radius, box.y + box.h - line}, {box.w - 2 * radius, line},
                          PanelBorder);
        _painter.FillRect({box.x, box.y + radius}, {line, box.h - 2 * radius}, PanelBorder);
        _painter.FillRect({box.x + box.w - line, box.y + radius}, {line, box.h - 2 * radius},
                          PanelBorder);
    }
}

void SceneRenderer::DrawLabel(const Text& text, const Canvas* canvas, SDL_FRect box, bool caret) {
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const std::vector<TextRun> runs = text.Runs();
    const Color color = text.GetColor();
    // Light text gets a drop shadow; dark text on a light plate reads best without one.
    const bool darkText = Contrast::Luminance(color) < 0.2f;
    // The shadow's alpha follows the text's, so both fade together; for dark text it is 0, and the
    // shadow draws are still made but have no colour.
    const Color shadow = Hex(0x000000, darkText ? 0.0f : 0.6f * color.a);
    const float drop = std::max(1.0f, 2.0f * DesignScale());
    auto pixelsOf = [scale](int size) {
        return std::max(6, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    };
    // `end` and `caretHeight` are set by whichever branch below lays out the text and are used
    // only for the caret.
    Vector2 end{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    int caretHeight = pixelsOf(text.FontSize());
    if (runs.size() == 1) {
        // One size: wrapped to the box, lines aligned as the label says.
        const int pixels = pixelsOf(runs[0].FontSize);
        const bool bold = runs[0].FontSize >= BoldFromSize;
        const TextPainter::Align align = LineAlign(text.Alignment());
        const int wrap = std::max(1, static_cast<int>(box.w));
        TextPainter::Drawn drawn = _text.Get(runs[0].Text, pixels, bold, color, wrap, align);
        if (static_cast<float>(drawn.Width) < box.w * 0.98f &&
            runs[0].Text.find('\n') == std::string::npos) {
            drawn = _text.Get(runs[0].Text, pixels, bold, color, 0, align);
        }
        const Vector2 size{static_cast<float>(drawn.Width), static_cast<float>(drawn.Height)};
        // Placing moves the block as a whole, while `align` arranges the lines inside it; both
        // come from the same alignment.
        const Vector2 at = Place(text.Alignment(), box, size);
        if (text.Outline()) {
            _text.DrawOutlined(runs[0].Text, at, pixels, bold, color,
                               WithAlpha(LabelOutline, LabelOutline.a * color.a));
        } else {
            // The shadow is drawn first, shifted right and down, so that the text covers it. Both
            // calls must use the same wrapping, or their lines would break at different words.
            _text.Draw(runs[0].Text, at + Vector2{drop, drop}, pixels, bold, shadow,
                       drawn.Width > 0 && size.x >= box.w * 0.98f ? wrap : 0, align);
            _text.Draw(runs[0].Text, at, pixels, bold, color,
                       drawn.Width > 0 && size.x >= box.w * 0.98f ? wrap : 0, align);
        }
        end = {at.x + size.x, at.y};
        caretHeight = drawn.Height > 0 ? drawn.Height : caretHeight;
        // An empty text is placed as a block of no width, so the caret waits where the alignment
        // would start or centre the first letter.
        if (runs[0].Text.empty()) {
            end = Place(text.Alignment(), box, {0.0f, static_cast<float>(caretHeight)});
        }
    } else if (!runs.empty()) {
        // Several sizes: one line, runs side by side on a common baseline.
        Vector2 total;
        std::vector<Vector2> sizes;
        // All runs are measured before one is drawn, because the start of a centred or
        // right-aligned line depends on the total width.
        for (const TextRun& run : runs) {
            sizes.push_back(
                _text.Measure(run.Text, pixelsOf(run.FontSize), run.FontSize >= BoldFromSize));
            total.x += sizes.back().x;
            total.y = std::max(total.y, sizes.back().y);
        }
        Vector2 at = Place(text.Alignment(), box, total);
        for (size_t i = 0; i < runs.size(); ++i) {
            // A smaller run moves down by 80 percent of the difference in height: 30 pixels in a
            // line of 60 go down by 24 and leave 6 below, roughly where the larger letters'
            // baseline is.
            const Vector2 p{at.x, at.y + (total.y - sizes[i].y) * 0.8f};
            const int pixels = pixelsOf(runs[i].FontSize);
            const bool bold = runs[i].FontSize >= BoldFromSize;
            _text.Draw(runs[i].Text, p + Vector2{drop, drop}, pixels, bold, shadow);
            _text.Draw(runs[i].Text, p, pixels, bold, color);
            at.x += sizes[i].x;
        }
        end = {at.x, at.y};
        caretHeight = static_cast<int>(total.y);
    } else {
        end = Place(text.Alignment(), box, {0.0f, static_cast<float>(caretHeight)});
    }
    // The caret shows for the first 0.6 seconds of each second of the frame clock.
    if (caret && std::fmod(_clock, 1.0) < 0.6) {
        _painter.FillRect({end.x + 2.0f, end.y},
                          {std::max(2.0f, DesignScale() * 2.0f), static_cast<float>(caretHeight)},
                          color);
    }
}
