#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

// Text on an SDL renderer with SDL2_ttf: fonts opened once per pixel size, each drawn string
// kept as a texture while it is drawn (dropped after a while unused), so a steady frame
// renders no glyphs at all.
class TextPainter {
public:
    // Fonts come from `fontFolder` (DejaVuSans.ttf and DejaVuSans-Bold.ttf), else from the
    // system's DejaVu folder. Without a usable font every draw is a logged no-op.
    TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFolder);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool Usable() const { return !_regular.empty(); }

    // A drawn string: its texture (nullptr for empty text) and size in pixels.
    struct Drawn {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };
    // How wrapped lines sit against each other.
    enum class Align { Left = 0, Center = 1, Right = 2 };
    // The string at `pixelSize`, wrapped at `wrapWidth` pixels when positive.
    Drawn Get(const std::string& text, int pixelSize, bool bold, Color color, int wrapWidth = 0,
              Align align = Align::Left);
    // Draws `text` with its top-left corner at `at`; returns its size.
    Drawn Draw(const std::string& text, Vector2 at, int pixelSize, bool bold, Color color,
               int wrapWidth = 0, Align align = Align::Left);
    // Draws with a one- or two-pixel dark outline around the glyphs (labels over the world).
    void DrawOutlined(const std::string& text, Vector2 at, int pixelSize, bool bold, Color color,
                      Color outline);
    // Width and height that `text` takes at `pixelSize` (one line).
    Vector2 Measure(const std::string& text, int pixelSize, bool bold);

    // Ends a frame: drops strings that were not drawn for a while.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize, bool bold);

    struct Entry {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
        uint64_t LastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, uint32_t, int, Align>;

    SDL_Renderer* _renderer;
    std::string _regular;
    std::string _bold;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::map<Key, Entry> _cache;
    uint64_t _frame = 0;
    bool _reported = false;
};
