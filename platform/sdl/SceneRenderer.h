#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"

#include "platform/sdl/Painter.h"
#include "platform/sdl/TextPainter.h"

class App;
class Canvas;
class GameObject;
class Image;
class Scene;
class SpriteRenderer;
class Text;

// Draws one app's scene on an SDL renderer (a window or an offscreen surface): the world
// through the main camera (sprites by sorting order, heroes with the generated art, labels
// that float over the world), then every canvas of the user interface with the looks of its
// controls (hover, pressed, disabled, the focused text input's caret). The 16:9 view is
// letterboxed into the output, and the app's Screen is sized to the view, so screen points
// are pixels of the view.
class SceneRenderer {
public:
    // The view's aspect ratio.
    static constexpr float Aspect = 16.0f / 9.0f;

    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFolder);

    // The largest 16:9 box centred in an output of `width` x `height` pixels.
    static SDL_Rect Letterbox(int width, int height);

    // Clears the output, sizes the app's screen to the view and draws the scene. Leaves the
    // renderer's viewport on the view, so overlays drawn next use view pixels too.
    void Draw(App& app);
    // The view of the last Draw, in output pixels.
    SDL_Rect View() const { return _view; }

    Painter& Shapes() { return _painter; }
    TextPainter& Texts() { return _text; }
    // Pixels per point of the 720-line design (the view's height / 720).
    float DesignScale() const { return static_cast<float>(_view.h) / 720.0f; }
    // Named sprites of the last Draw that have no art and were drawn as plain boxes.
    const std::vector<std::string>& PlainBoxes() const { return _plainBoxes; }
    // Where the last Draw put the text of each label over the field, in view pixels.
    struct LabelBox {
        const Text* Label;
        SDL_FRect Box;
    };
    const std::vector<LabelBox>& LabelBoxes() const { return _labelBoxes; }

private:
    void DrawWorld(App& app, Scene& scene);
    void DrawSprite(const SpriteRenderer& sprite, Vector2 centre, float pixelsPerUnit);
    void DrawHero(const SpriteRenderer& sprite, Painter::Placement at);
    // The local hero's pointer, placed where it stays on screen and hides none of `others`
    // (the other heroes' bodies, in view pixels).
    void DrawPointer(const SpriteRenderer& sprite, Vector2 feet, float pixelsPerUnit,
                     const std::vector<SDL_FRect>& others);
    // A label over the field; a hero's tag that would cover one of `keepClear` (the local
    // hero's body, in view pixels) is drawn beside it.
    void DrawWorldLabel(const Text& text, Vector2 centre, float pixelsPerUnit,
                        const std::vector<SDL_FRect>& keepClear);
    // Starts the effects of sprites that vanished since the last frame and draws the running
    // ones (a bomb's blast, a goal's flash, the puff of an eliminated hero).
    void DrawEffects(Scene& scene, Vector2 centre, float pixelsPerUnit);
    void DrawInterface(App& app, Scene& scene);
    void DrawImage(App& app, const Image& image, const GameObject& object, SDL_FRect box);
    void DrawLabel(const Text& text, const Canvas* canvas, SDL_FRect box, bool caret);

    SDL_Renderer* _renderer;
    Painter _painter;
    TextPainter _text;
    SDL_Rect _view{0, 0, 0, 0};
    double _clock = 0.0;
    std::vector<std::string> _plainBoxes;
    std::vector<LabelBox> _labelBoxes;

    // A sprite watched for the effect it leaves: where it was last drawn and how it looked.
    struct Watched {
        Handle Object;
        std::string Effect;
        Vector2 World;
        float Size = 1.0f;
        bool Faded = false;  // a hero already eliminated
    };
    struct Running {
        std::string Effect;
        Vector2 World;
        float Size = 1.0f;
        double Start = 0.0;
    };
    std::vector<Watched> _watched;
    std::vector<Running> _effects;
    Handle _camera;
};
