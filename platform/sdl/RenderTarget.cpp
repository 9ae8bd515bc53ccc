/*
 * Sets up the SDL renderer that frames are drawn with, on a window or on a surface in memory, and
 * reads its pixels back. Both factories fill in a RenderTarget step by step and return nullptr on
 * failure, leaving the destructor to release whatever was already made. The renderer draws into
 * the window or surface, so it is created after them and destroyed before them.
 */
#include "platform/sdl/RenderTarget.h"

#include "platform/engine/Log.h"

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const WindowOptions& options) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options.Fullscreen) {
        // This mode covers the screen at the desktop's own resolution, so Width and Height do not
        // set the output size.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    target->_window =
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.Width, options.Height, flags);
    if (target->_window == nullptr) {
        Log::Error("Could not open a window: {}", SDL_GetError());
        return nullptr;
    }
    const Uint32 vsync = options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    target->_renderer = SDL_CreateRenderer(target->_window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Without an accelerated renderer the window falls back to the software one, which is
    // requested without vsync.
    if (target->_renderer == nullptr) {
        target->_renderer = SDL_CreateRenderer(target->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (target->_renderer == nullptr) {
        Log::Error("Could not make a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(target->_window, 320, 180);
    return target;
}

std::unique_ptr<RenderTarget> RenderTarget::Offscreen(int width, int height) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    // RGBA32 means the bytes R, G, B, A in memory order on every machine, the layout ReadPixels
    // asks for too.
    target->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target->_surface == nullptr) {
        Log::Error("Could not make a {} x {} offscreen surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    target->_renderer = SDL_CreateSoftwareRenderer(target->_surface);
    if (target->_renderer == nullptr) {
        Log::Error("Could not make a software renderer: {}", SDL_GetError());
        return nullptr;
    }
    return target;
}

// Handles the half-built objects of failed factories, hence the null checks.
RenderTarget::~RenderTarget() {
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface != nullptr) {
        SDL_FreeSurface(_surface);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
}

SDL_Point RenderTarget::OutputSize() const {
    // Stays 0 x 0 if the query fails, which ReadPixels treats as nothing to read. On high-density
    // displays the result can exceed the window's nominal size.
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    return size;
}

std::optional<ScreenImage> RenderTarget::ReadPixels() const {
    const SDL_Point size = OutputSize();
    if (size.x <= 0 || size.y <= 0) {
        return std::nullopt;
    }
    ScreenImage image;
    image.Width = size.x;
    image.Height = size.y;
    // Four bytes per pixel, multiplied as size_t: 1280 x 720 takes 3,686,400 bytes.
    image.Rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    // The viewport is lifted so that the read covers the whole output and not just the area last
    // drawn to. It is put back before the result is checked, so a failed read restores it too.
    SDL_RenderSetViewport(_renderer, nullptr);
    const int read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          image.Rgba.data(), size.x * 4);
    SDL_RenderSetViewport(_renderer, &viewport);
    if (read != 0) {
        Log::Error("Could not read the screen's pixels: {}", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

void RenderTarget::Present() {
    SDL_RenderPresent(_renderer);
}
