#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/device/DeviceBackend.h"

// Where frames are drawn: a window with an accelerated (else software) renderer synchronised
// to the display, or an offscreen surface drawn by SDL's software renderer (tests, benchmarks;
// no display needed). Owns the SDL objects.
class RenderTarget {
public:
    struct WindowOptions {
        std::string Title = "Fourfold";
        int Width = 1280;
        int Height = 720;
        bool Fullscreen = false;
        bool VSync = true;
    };

    // A window (SDL's video must be initialised); nullptr, with a logged error, when none opens.
    static std::unique_ptr<RenderTarget> OpenWindow(const WindowOptions& options);
    // An offscreen surface of `width` x `height` pixels; nullptr, with a logged error, on failure.
    static std::unique_ptr<RenderTarget> Offscreen(int width, int height);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // The window, or nullptr offscreen.
    SDL_Window* Window() const { return _window; }
    // The output's size in pixels.
    SDL_Point OutputSize() const;
    // The pixels drawn so far this frame (before Present), rows from the top, RGBA.
    std::optional<ScreenImage> ReadPixels() const;
    // Shows the frame (a window) or finishes it (offscreen).
    void Present();

private:
    RenderTarget() = default;

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};
