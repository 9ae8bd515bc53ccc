#pragma once

#include <SDL.h>

#include <filesystem>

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

private:
    void DrawWorld(App& app, Scene& scene);
    void DrawSprite(const SpriteRenderer& sprite, Vector2 centre, float pixelsPerUnit);
    void DrawWorldLabel(const Text& text, Vector2 centre, float pixelsPerUnit);
    void DrawInterface(App& app, Scene& scene);
    void DrawImage(App& app, const Image& image, const GameObject& object, SDL_FRect box);
    void DrawLabel(const Text& text, const Canvas* canvas, SDL_FRect box, bool caret);

    SDL_Renderer* _renderer;
    Painter _painter;
    TextPainter _text;
    SDL_Rect _view{0, 0, 0, 0};
    double _clock = 0.0;
};
