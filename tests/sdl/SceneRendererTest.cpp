#include <gtest/gtest.h>

#include "platform/input/ScriptedInput.h"
#include "platform/render/Animator.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/HeroArt.h"
#include "platform/sdl/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"
#include "tests/sdl/SdlFixture.h"

namespace {

// Adds scene-building helpers to the offscreen fixture. Each opens an App::Scope before it creates
// objects or components, and that scope ends when the helper returns, so a test that adds
// components itself opens its own. The returned references let a test adjust an object, for
// example mirror it, before drawing.
struct SceneRendererTest : OffscreenFixture {
    SpriteRenderer& Sprite(const char* name, Vector2 at, SpriteShape shape, Vector2 size,
                           Color color, int order = 0) {
        App::Scope scope(app);
        GameObject& object = app.GetScene().CreateObject(name);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetShape(shape);
        sprite.SetSize(size);
        sprite.SetColor(color);
        sprite.SetSortingOrder(order);
        return sprite;
    }

    // A hero of `skin` standing at `at`, its animator playing the skin's idle clip.
    SpriteRenderer& Hero(Vector2 at, const char* skin) {
        SpriteRenderer& sprite =
            Sprite("Hero", at, SpriteShape::Capsule, {0.8f, 1.0f}, Color::White(), 10);
        App::Scope scope(app);
        auto& animator = sprite.GetGameObject().AddComponent<Animator>();
        AnimatorController controller;
        controller.States.push_back({"idle", "hero_idle", 1.0f, true});
        animator.SetController(controller);
        // The controller's one state names the shared clip hero_idle, and the override swaps in
        // the skin's own: for "sky", hero_idle becomes sky_idle. One controller layout thus serves
        // every skin.
        animator.SetOverride({skin, {{"hero_idle", std::string(skin) + "_idle"}}});
        return sprite;
    }

    GameObject& CanvasObject() {
        App::Scope scope(app);
        GameObject& canvas = app.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        return canvas;
    }

    // A UI element centred at `centre` canvas units (1920 x 1080 reference) of size `size`.
    GameObject& Element(GameObject& canvas, Vector2 centre, Vector2 size) {
        App::Scope scope(app);
        GameObject& object = app.GetScene().CreateObject("Element", &canvas.GetTransform());
        auto& rect = object.AddComponent<UiRect>();
        // With the anchor at zero, the position counts from the corner where pixel coordinates
        // also start, so scaling a canvas position by 2/3 gives its pixel directly.
        rect.SetAnchor({0, 0});
        rect.SetPosition(centre);
        rect.SetSize(size);
        return object;
    }
};

TEST_F(SceneRendererTest, BoxAndHeroShowTheirColoursAtTheirProjectedPositions) {
    const Color box{0.9f, 0.3f, 0.2f, 1.0f};
    Sprite("Box", {-5, 2}, SpriteShape::Box, {1, 1}, box);
    Hero({4, -2}, "sky");
    Hero({6, -2}, "berry");
    Draw();
    EXPECT_TRUE(Near(Pixel(Project({-5, 2})), box)) << Pixel(Project({-5, 2}));
    EXPECT_TRUE(Near(Pixel(Project({-5.4f, 2.4f})), box));
    // The unit box at x = -5 spans -5.5 to -4.5, so -5.4 above lies just inside and -5.6 just
    // outside; together they pin the edge to within 0.1 on each side.
    EXPECT_TRUE(Near(Pixel(Project({-5.6f, 2})), Background));
    // The body's side, clear of the eyes and the belly; the two skins differ.
    EXPECT_TRUE(Near(Pixel(Project({4 - 0.3f, -2 + 0.4f})), *HeroArt::SkinColor("sky")))
        << Pixel(Project({4 - 0.3f, -2 + 0.4f}));
    EXPECT_TRUE(Near(Pixel(Project({6 - 0.3f, -2 + 0.4f})), *HeroArt::SkinColor("berry")));
    // The eyes are white.
    EXPECT_TRUE(Near(Pixel(Project({4 - 0.15f - 0.09f, -2 + 0.75f})), Color::White(), 0.05f))
        << Pixel(Project({4 - 0.24f, -2 + 0.75f}));
}

TEST_F(SceneRendererTest, MirroringTurnsTheHeroAndFlipsShapes) {
    SpriteRenderer& left = Hero({-3, 0}, "mint");
    SpriteRenderer& right = Hero({3, 0}, "mint");
    right.SetFlipX(true);
    (void)left;
    SpriteRenderer& up = Sprite("Up", {-6, 3}, SpriteShape::Triangle, {1, 1}, Color::White());
    SpriteRenderer& down = Sprite("Down", {6, 3}, SpriteShape::Triangle, {1, 1}, Color::White());
    down.SetFlipY(true);
    (void)up;
    Draw();
    // Pupils sit on the side the hero faces: left unmirrored, right mirrored.
    auto dark = [](Color c) { return c.r + c.g + c.b < 0.5f; };
    const float eye = 0.66f;
    // The mirrored hero is sampled at the same offsets with the sign turned: -0.25 and -0.09 from
    // the centre here, +0.25 and +0.09 below. The paired bright sample shows that the pupil sits
    // to one side rather than filling the eye.
    EXPECT_TRUE(dark(Pixel(Project({-3 - 0.15f - 0.1f, eye}))));
    EXPECT_FALSE(dark(Pixel(Project({-3 - 0.15f + 0.06f, eye}))));
    EXPECT_TRUE(dark(Pixel(Project({3 + 0.15f + 0.1f, eye}))));
    EXPECT_FALSE(dark(Pixel(Project({3 + 0.15f - 0.06f, eye}))));
    // A triangle points up; flipped top to bottom it points down.
    EXPECT_TRUE(Near(Pixel(Project({-6, 3.4f})), Color::White()));
    EXPECT_TRUE(Near(Pixel(Project({-6, 2.6f})), Color::White()));
    // The centre line is white whichever way the triangle points, so the corners decide. At 0.1
    // below the tip the half-width is only about 0.05, which leaves a point 0.4 to the side on the
    // background; near the base the half-width is about 0.45 and covers it.
    EXPECT_TRUE(Near(Pixel(Project({-6.4f, 3.4f})), Background));
    EXPECT_TRUE(Near(Pixel(Project({6.4f, 2.6f})), Background));
    EXPECT_TRUE(Near(Pixel(Project({6.4f, 3.4f})), Color::White()));
}

TEST_F(SceneRendererTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    // The top sprite is created first, so drawing in creation order alone would fail. The box
    // covers x from -1 to 1 and the circle -0.5 to 1.5: at 0.2 they overlap and red must win,
    // while 1.3 belongs to the circle alone.
    Sprite("Top", {0, 0}, SpriteShape::Box, {2, 2}, red, 5);
    Sprite("Bottom", {0.5f, 0}, SpriteShape::Circle, {2, 2}, blue, -1);
    Sprite("Same", {-3, 0}, SpriteShape::Box, {1, 1}, blue, 0);
    Sprite("Later", {-3, 0}, SpriteShape::Box, {1, 1}, red, 0);
    Draw();
    EXPECT_TRUE(Near(Pixel(Project({0.2f, 0})), red));
    EXPECT_TRUE(Near(Pixel(Project({1.3f, 0})), blue));
    // Equal orders: the later object on top.
    EXPECT_TRUE(Near(Pixel(Project({-3, 0})), red));
}

// Where heroes bunch, the local hero's tag (its bright ring) is drawn over the others, whatever
// the creation order: its ring colour shows along the foot of the shared plate.
TEST_F(SceneRendererTest, LocalHerosTagStaysOnTopOfOthers) {
    const Color own{1, 0, 0, 1};
    const Color other{0, 0, 1, 1};
    for (const Color ring : {own, other}) {
        SpriteRenderer& hero = Hero({0, 0}, "mint");
        App::Scope scope(app);
        hero.SetRing(ring);
        hero.SetBright(ring == own);
        GameObject& tag = app.GetScene().CreateObject("Tag", &hero.GetTransform());
        tag.GetTransform().SetLocalPosition({0, 1.2f, 0});
        tag.AddComponent<Text>().SetText("Name");
    }
    Draw();
    const Vector2 foot = Project({0, 1.2f});
    bool ownShows = false;
    bool otherShows = false;
    for (int dy = 0; dy < 16; ++dy) {
        const Color p = Pixel({foot.x, foot.y + static_cast<float>(dy)});
        ownShows = ownShows || Near(p, own);
        otherShows = otherShows || Near(p, other);
    }
    EXPECT_TRUE(ownShows);
    EXPECT_FALSE(otherShows);
}

// A hero near the top edge keeps its whole tag on screen: the tag, which would reach above the
// view, is drawn at the top edge, its ring-coloured foot above the hero's feet.
TEST_F(SceneRendererTest, TagOfAHeroAtTheTopEdgeStaysOnScreen) {
    const Color ring{1, 0, 0, 1};
    SpriteRenderer& hero = Hero({0, 4.9f}, "mint");
    {
        App::Scope scope(app);
        hero.SetRing(ring);
        GameObject& tag = app.GetScene().CreateObject("Tag", &hero.GetTransform());
        tag.GetTransform().SetLocalPosition({0, 1.2f, 0});
        tag.AddComponent<Text>().SetText("Name");
    }
    Draw();
    const Vector2 feet = Project({0, 4.9f});  // the ring lies below
    bool shows = false;
    for (int y = 0; y < static_cast<int>(feet.y); ++y) {
        shows = shows || Near(Pixel({feet.x, static_cast<float>(y)}), ring);
    }

    EXPECT_TRUE(shows);
}

// Where heroes bunch, the local hero's body stays in sight and the other hero's tag, which
// would reach over it, stays whole beside it.
TEST_F(SceneRendererTest, OtherHerosTagLeavesTheLocalHeroInSight) {
    SpriteRenderer& own = Hero({0, 0}, "sky");
    SpriteRenderer& other = Hero({0, -0.8f}, "berry");
    {
        App::Scope scope(app);
        own.SetRing({1, 0, 0, 1});
        own.SetBright(true);
        other.SetRing({0, 0, 1, 1});
        GameObject& tag = app.GetScene().CreateObject("Tag", &other.GetTransform());
        tag.GetTransform().SetLocalPosition({0, 1.3f, 0});
        tag.AddComponent<Text>().SetText("Somebody Long");
    }
    Draw();
    const Vector2 body = Project({-0.3f, 0.55f});
    EXPECT_TRUE(Near(Pixel(body), *HeroArt::SkinColor("sky"))) << Pixel(body);
    ASSERT_EQ(renderer->LabelBoxes().size(), 1u);
    const SDL_FRect tag = renderer->LabelBoxes()[0].Box;
    const Vector2 bodyMin = Project({-0.4f, 1.0f});
    const Vector2 bodyMax = Project({0.4f, 0.0f});
    EXPECT_TRUE(tag.x + tag.w <= bodyMin.x || tag.x >= bodyMax.x || tag.y + tag.h <= bodyMin.y ||
                tag.y >= bodyMax.y)
        << "the tag's text lies over the local hero";
    bool stripe = false;  // the other hero's colour along the foot of its tag
    for (int y = static_cast<int>(tag.y); y < static_cast<int>(tag.y + tag.h + 12); ++y) {
        for (int x = static_cast<int>(tag.x); x < static_cast<int>(tag.x + tag.w); ++x) {
            stripe = stripe || Near(Pixel(x, y), {0, 0, 1, 1});
        }
    }
    EXPECT_TRUE(stripe);
}

// The local hero's "You" pointer stays whole on screen and hides no other hero: at the top
// edge it is kept inside the screen, and under a hero standing above it it goes beside.
TEST_F(SceneRendererTest, YouPointerStaysOnScreenAndHidesNoOtherHero) {
    const Color ring{1, 0, 0, 1};
    struct Case {
        const char* Name;
        Vector2 Feet;
        std::vector<Vector2> Others;
    };
    const Case cases[] = {{"near the top edge", {0, 4.3f}, {}},
                          {"at the top edge", {0, 5.2f}, {}},
                          {"hero on the perch above", {0, -1}, {{0, 1}}}};
    for (const Case& c : cases) {
        std::vector<GameObject*> heroes;
        SpriteRenderer& own = Hero(c.Feet, "mint");
        heroes.push_back(&own.GetGameObject());
        for (const Vector2 at : c.Others) {
            heroes.push_back(&Hero(at, "berry").GetGameObject());
        }
        {
            App::Scope scope(app);
            own.SetRing(ring);
            own.SetBright(true);
            own.SetPointer("You");
        }
        Draw();
        // The arrow in the seat's colour, away from the ring round the feet.
        const Vector2 feet = Project(c.Feet);
        const float unit = Project({1, 0}).x - Project({0, 0}).x;
        bool arrowShows = false;
        for (int y = 0; y < 720; y += 2) {
            for (int x = 0; x < 1280; x += 2) {
                const Vector2 p{static_cast<float>(x), static_cast<float>(y)};
                const bool ringZone =
                    std::abs(p.x - feet.x) < 0.8f * unit && std::abs(p.y - feet.y) < 0.3f * unit;
                arrowShows = arrowShows || (!ringZone && Near(Pixel(p), ring));
            }
        }
        EXPECT_TRUE(arrowShows) << c.Name;
        for (const Vector2 at : c.Others) {
            for (const float side : {-0.3f, 0.3f}) {
                const Vector2 body = Project({at.x + side, at.y + 0.4f});
                EXPECT_TRUE(Near(Pixel(body), *HeroArt::SkinColor("berry")))
                    << c.Name << ": " << Pixel(body);
            }
        }
        App::Scope scope(app);
        for (GameObject* hero : heroes) {
            hero->Destroy();
        }
        app.Step(0.02f);
    }
}

TEST_F(SceneRendererTest, LabelGlyphsLieInsideTheirBox) {
    GameObject& canvas = CanvasObject();
    GameObject& label = Element(canvas, {960, 540}, {600, 120});
    {
        App::Scope scope(app);
        auto& text = label.AddComponent<Text>();
        text.SetText("HELLO");
        text.SetFontSize(72);
        text.SetColor(Color::White());
    }
    Draw();
    // The box in pixels: the 1920 x 1080 canvas at 2/3 scale.
    const int x0 = (960 - 300) * 2 / 3, x1 = (960 + 300) * 2 / 3;
    // The box comes out as x 440 to 840 and y 320 to 400.
    const int y0 = (540 - 60) * 2 / 3, y1 = (540 + 60) * 2 / 3;
    int inside = 0;
    int outside = 0;
    // Sampling every second pixel both ways reads a quarter of the image, so the count of 150
    // below stands for roughly 600 white pixels.
    for (int y = 0; y < 720; y += 2) {
        for (int x = 0; x < 1280; x += 2) {
            const Color c = Pixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {
                (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inside : outside) += 1;
            }
        }
    }
    EXPECT_GT(inside, 150);
    // The label is the only white thing in the scene, so a white sample outside the box is a glyph
    // that spilled over.
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRendererTest, ButtonsShowPressedAndDisabledLooks) {
    GameObject& canvas = CanvasObject();
    const Color green{0.2f, 0.7f, 0.3f, 1.0f};
    auto button = [&](Vector2 centre) -> Button& {
        GameObject& object = Element(canvas, centre, {300, 150});
        App::Scope scope(app);
        object.AddComponent<Image>().SetColor(green);
        return object.AddComponent<Button>();
    };
    // At 300 units wide the buttons span x 250 to 550, 850 to 1150 and 1350 to 1650. They don't
    // overlap, so the press lands on the middle one alone and the first keeps the plain colour for
    // comparison.
    button({400, 300});
    button({1000, 300});
    button({1500, 300}).SetInteractable(false);
    ScriptedInput& script = ScriptedInput::Install(app);
    UiEvents::Install(app);
    // The pointer takes screen points rather than canvas units: (1000, 300) becomes about (667,
    // 200).
    script.PressPointer(Vector2{1000, 300} * (2.0f / 3.0f));
    // The step lets the UI handle the scripted press before the frame is drawn.
    app.Step(0.02f);
    Draw();
    const Vector2 idle = Vector2{400, 300} * (2.0f / 3.0f);
    const Vector2 pressed = Vector2{1000, 300} * (2.0f / 3.0f);
    const Vector2 disabled = Vector2{1500, 300} * (2.0f / 3.0f);
    EXPECT_TRUE(Near(Pixel(idle), green)) << Pixel(idle);
    EXPECT_TRUE(Near(Pixel(pressed), Shade(green, 0.85f))) << Pixel(pressed);
    // 40% of the colour over the camera's background.
    const Color blend{0.4f * green.r + 0.6f * Background.r, 0.4f * green.g + 0.6f * Background.g,
                      0.4f * green.b + 0.6f * Background.b, 1.0f};
    EXPECT_TRUE(Near(Pixel(disabled), blend)) << Pixel(disabled);
}

TEST_F(SceneRendererTest, FourByThreeOutputIsLetterboxed) {
    Open(640, 480);
    const Color box{0.9f, 0.8f, 0.1f, 1.0f};
    Sprite("Centre", {0, 0}, SpriteShape::Box, {1, 1}, box);
    Draw();
    const SDL_Rect view = renderer->View();
    EXPECT_EQ(view.x, 0);
    // A 16:9 view 640 wide is 360 high; the 120 rows left over split into bars of 60 above and
    // below.
    EXPECT_EQ(view.y, 60);
    EXPECT_EQ(view.w, 640);
    EXPECT_EQ(view.h, 360);
    // Rows 30 and 450 fall in the bars, which have their own colour, distinct from the camera's
    // background checked at (20, 100) inside the view.
    EXPECT_TRUE(Near(Pixel(320, 30), Hex(0x0B0E15)));
    EXPECT_TRUE(Near(Pixel(320, 450), Hex(0x0B0E15)));
    EXPECT_TRUE(Near(Pixel(20, 100), Background));
    EXPECT_TRUE(Near(Pixel(320, 240), box));
    // The app's screen is the view, so the canvas and the pointer use view points.
    App::Scope scope(app);
    EXPECT_EQ(Screen::Of(app).Size(), (Vector2{640, 360}));
}

}  // namespace

namespace {

bool AnyPixelNear(const OffscreenFixture& f, Vector2 centre, float radius, Color colour) {
    for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius);
         y += 2) {
        for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius);
             x += 2) {
            if (x >= 0 && y >= 0 && x < 1280 && y < 720 && Near(f.Pixel(x, y), colour, 0.06f)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Where a bomb or the ball vanishes it leaves its effect for a moment, and an eliminated hero
// puffs: drawn the frame after, gone once the effect is over.
TEST_F(SceneRendererTest, VanishingThingsLeaveTheirEffectForAMoment) {
    struct Case {
        const char* What;
        Color Mark;  // a colour of the effect
    };
    const Case cases[] = {
        {"bomb", Hex(0xFFD23F)}, {"ball", Hex(0xFFFFFF)}, {"hero", Hex(0xE8ECF2)}};
    for (const Case& c : cases) {
        const std::string what = c.What;
        SpriteRenderer& sprite =
            what == "hero" ? Hero({0, 0}, "sky")
                           : Sprite(c.What, {0, 0}, SpriteShape::Sprite, {1, 1}, Color::White());
        if (what != "hero") {
            sprite.SetSprite(c.What);
        }
        Draw();
        {
            App::Scope scope(app);
            if (what == "hero") {
                sprite.SetColor({1, 1, 1, 0.2f});
            } else {
                sprite.GetGameObject().Destroy();
            }
            app.Step(0.05f);
        }
        Draw();
        const Vector2 at = Project({0, what == "hero" ? 0.5f : 0.0f});
        EXPECT_TRUE(AnyPixelNear(*this, at, 90.0f, c.Mark)) << c.What << " left no effect";
        {
            App::Scope scope(app);
            app.Step(1.0f);
            if (what == "hero") {
                sprite.GetGameObject().Destroy();
                app.Step(0.02f);
            }
        }
        Draw();
        EXPECT_FALSE(AnyPixelNear(*this, at, 90.0f, c.Mark)) << c.What << "'s effect lingers";
    }
}

// A jump stretches the hero about its feet; a weapon in its attack state swings over.
TEST_F(SceneRendererTest, StretchAndSwingMoveTheArt) {
    SpriteRenderer& tall = Hero({-3, 0}, "berry");
    Hero({3, 0}, "berry");
    tall.SetSquash({0.9f, 1.2f});
    SpriteRenderer& hammer =
        Sprite("Hammer", {0, -3}, SpriteShape::Sprite, {0.7f, 0.9f}, Color::White());
    hammer.SetSprite("hammer");
    {
        App::Scope scope(app);
        auto& animator = hammer.GetGameObject().AddComponent<Animator>();
        AnimatorController controller;
        controller.States.push_back({"weapon_hammer_up", "hammer_up", 0.4f, false});
        animator.SetController(controller);
        animator.Advance(0.2f);  // half way: the swing at its widest
    }
    Draw();
    const Color berry = *HeroArt::SkinColor("berry");
    EXPECT_TRUE(Near(Pixel(Project({-3, 1.1f})), berry, 0.05f)) << Pixel(Project({-3, 1.1f}));
    EXPECT_TRUE(Near(Pixel(Project({3, 1.1f})), Background)) << Pixel(Project({3, 1.1f}));
    // The hammer's head, above its grip at rest, lies to the right of it mid-swing.
    EXPECT_TRUE(Near(Pixel(Project({0, -3 + 0.29f})), Background));
    EXPECT_TRUE(Near(Pixel(Project({0.27f, -3 - 0.1f})), Hex(0xA8B0C3), 0.05f))
        << Pixel(Project({0.27f, -3 - 0.1f}));
}
