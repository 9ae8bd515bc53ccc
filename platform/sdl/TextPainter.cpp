/*
 * Turns strings into textures and copies them to the renderer. Draw and DrawOutlined go through
 * Get, which looks for a finished texture and, on a miss, takes a font from Font, renders the
 * glyphs and stores the result. Get stamps what it returns with the frame counter; EndFrame
 * advances that counter and destroys textures whose stamp is too old, so it belongs at the end of
 * each frame. The cache owns the textures: a returned pointer must not be destroyed by the caller
 * and dies with its entry.
 */
#include "platform/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/sdl/Painter.h"

namespace {

// Frames a string stays cached without being drawn.
constexpr uint64_t KeepFrames = 90;
constexpr int MinPixelSize = 4;
constexpr int MaxPixelSize = 400;

// Tries the given folder before the system one. An empty folder is skipped because the name would
// then resolve against the working directory.
std::string FirstExisting(const std::filesystem::path& folder, const char* name) {
    std::error_code error;
    for (const std::filesystem::path& dir :
         {folder, std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        if (!dir.empty() && std::filesystem::exists(dir / name, error)) {
            return (dir / name).string();
        }
    }
    return {};
}

// Red takes the top byte: 255, 0, 0, 128 packs to 0xFF000080. Colours that ToSdl maps to the same
// bytes share a cached texture.
uint32_t Packed(Color color) {
    const SDL_Color c = ToSdl(color);
    return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFolder)
    : _renderer(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("Text: SDL_ttf did not start ({}); labels are not drawn", TTF_GetError());
        return;
    }
    _regular = FirstExisting(fontFolder, "DejaVuSans.ttf");
    _bold = FirstExisting(fontFolder, "DejaVuSans-Bold.ttf");
    if (_bold.empty()) {
        _bold = _regular;
    }
    if (_regular.empty()) {
        Log::Error(
            "Text: no DejaVuSans.ttf in {} nor in the system fonts; install fonts-dejavu-core. "
            "Labels are not drawn",
            fontFolder.string());
    }
}

TextPainter::~TextPainter() {
    // Textures go with their renderer and fonts need SDL_ttf running, so this must happen before
    // either is shut down.
    for (auto& [key, entry] : _cache) {
        SDL_DestroyTexture(entry.Texture);
    }
    for (auto& [key, font] : _fonts) {
        TTF_CloseFont(font);
    }
}

TTF_Font* TextPainter::Font(int pixelSize, bool bold) {
    // Clamped before the key is built, so sizes 2 and 4 share one open font.
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont((bold ? _bold : _regular).c_str(), pixelSize);
    // A failed open is not cached, so later calls try again, but a single message covers all
    // sizes.
    if (font == nullptr && !_reported) {
        _reported = true;
        Log::Error("Text: could not open the font at size {}: {}", pixelSize, TTF_GetError());
    }
    if (font != nullptr) {
        _fonts[key] = font;
    }
    return font;
}

TextPainter::Drawn TextPainter::Get(const std::string& text, int pixelSize, bool bold, Color color,
                                    int wrapWidth, Align align) {
    if (text.empty() || !Usable() || color.a <= 0.0f) {
        return {};
    }
    // Alpha is in the key because it is set on the texture just once, at creation. Wrap widths of
    // zero and below all mean no wrapping, so they share the value 0.
    Key key{text, pixelSize, bold, Packed(color), std::max(0, wrapWidth), align};
    auto it = _cache.find(key);
    if (it == _cache.end()) {
        TTF_Font* font = Font(pixelSize, bold);
        if (font == nullptr) {
            return {};
        }
        // The open font is shared between strings and remembers its alignment, so it is set again
        // before rendering.
        TTF_SetFontWrappedAlign(font, static_cast<int>(align));
        SDL_Color c = ToSdl(color);
        const Uint8 alpha = c.a;
        c.a = 255;
        SDL_Surface* surface = wrapWidth > 0
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c,
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (surface == nullptr) {
            return {};
        }
        Entry entry;
        entry.Texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.Width = surface->w;
        entry.Height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.Texture == nullptr) {
            return {};
        }
        SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(entry.Texture, alpha);
        it = _cache.emplace(std::move(key), entry).first;
    }
    it->second.LastUsed = _frame;
    return {it->second.Texture, it->second.Width, it->second.Height};
}

TextPainter::Drawn TextPainter::Draw(const std::string& text, Vector2 at, int pixelSize, bool bold,
                                     Color color, int wrapWidth, Align align) {
    Drawn drawn = Get(text, pixelSize, bold, color, wrapWidth, align);
    if (drawn.Texture != nullptr) {
        const SDL_FRect rect{at.x, at.y, static_cast<float>(drawn.Width),
                             static_cast<float>(drawn.Height)};
        SDL_RenderCopyF(_renderer, drawn.Texture, nullptr, &rect);
    }
    return drawn;
}

// Stamps the text at eight offsets in the outline colour, then once on top in its own. Position is
// not in the cache key, so the nine draws need at most two textures. The rim is 1 pixel at size
// 16, 2 at size 40 and 3 at size 48.
void TextPainter::DrawOutlined(const std::string& text, Vector2 at, int pixelSize, bool bold,
                               Color color, Color outline) {
    // Wide enough to read as a rim at any size.
    const float w = pixelSize >= 40   ? std::floor(static_cast<float>(pixelSize) / 16.0f)
                    : pixelSize >= 20 ? 2.0f
                                      : 1.0f;
    for (Vector2 d : {Vector2{-w, 0}, Vector2{w, 0}, Vector2{0, -w}, Vector2{0, w}, Vector2{-w, -w},
                      Vector2{w, w}, Vector2{-w, w}, Vector2{w, -w}}) {
        Draw(text, at + d, pixelSize, bold, outline);
    }
    Draw(text, at, pixelSize, bold, color);
}

Vector2 TextPainter::Measure(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = Usable() ? Font(pixelSize, bold) : nullptr;
    int w = 0;
    int h = 0;
    if (font != nullptr) {
        if (text.empty()) {
            h = TTF_FontHeight(font);
        } else {
            TTF_SizeUTF8(font, text.c_str(), &w, &h);
        }
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void TextPainter::EndFrame() {
    ++_frame;
    for (auto it = _cache.begin(); it != _cache.end();) {
        // A string last drawn in frame 10 survives when the counter reaches 100 and is destroyed
        // at 101.
        if (_frame - it->second.LastUsed > KeepFrames) {
            SDL_DestroyTexture(it->second.Texture);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}
