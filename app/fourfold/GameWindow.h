#pragma once

#include <iosfwd>
#include <string>

#include "app/fourfold/HeadlessRunner.h"
#include "platform/sdl/RenderTarget.h"

// The game in a window: the match against bots of HeadlessRunner, stepped at a fixed
// simulation step, drawn at the display's rate, with the human seat played from the keyboard,
// mouse, touch or a game controller (or by the autopilot). Escape asks before it leaves; S
// saves a screenshot; with a capture folder it writes PNG frames of the window every so many
// simulated seconds.
class GameWindow {
public:
    struct Options {
        HeadlessRunner::Options Match;
        RenderTarget::WindowOptions Window;
        // The autopilot plays the human seat.
        bool Autopilot = false;
        // Folder for PNG frames (empty: none) and the simulated seconds between two frames.
        std::string CaptureFolder;
        float CaptureEvery = 2.0f;
    };

    // Whether a window can open here (SDL's video starts); says why not on `why`.
    static bool DisplayAvailable(std::string* why);

    explicit GameWindow(Options options) : _options(std::move(options)) {}

    // Plays until the match ends (autopilot) or the player leaves; prints the round lines and
    // the outcome to `out`. Returns the process's exit code.
    int Run(std::ostream& out);

private:
    Options _options;
};
