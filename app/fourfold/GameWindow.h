#pragma once

#include <iosfwd>
#include <string>

#include "app/fourfold/HeadlessRunner.h"
#include "platform/sdl/RenderTarget.h"

// The game in a window: the client of HeadlessRunner (the in-process room service, or a
// fourfold-server), stepped at a fixed simulation step and drawn at the display's rate. It
// opens on "MainMenuScene" and the person plays the whole road from the keyboard, mouse, touch
// or a game controller: login, matchmaking, the room screen, the matches and back to the menu;
// or the autopilot plays one match through the front-end pilot. Escape asks before it leaves a
// room or quits; F12 saves a screenshot; with a capture folder it writes PNG frames of the window
// every so many simulated seconds.
class GameWindow {
public:
    struct Options {
        HeadlessRunner::Options Match;
        RenderTarget::WindowOptions Window;
        // The autopilot plays the menu (Match.FrontEnd's way, bots by default) and the match.
        bool Autopilot = false;
        // Folder for PNG frames (empty: none) and the simulated seconds between two frames.
        std::string CaptureFolder;
        float CaptureEvery = 2.0f;
    };

    // Whether a window can open here (SDL's video starts); says why not on `why`.
    static bool DisplayAvailable(std::string* why);

    explicit GameWindow(Options options) : _options(std::move(options)) {}

    // Plays until the autopilot's match ends or the player quits; prints the autopilot's round
    // lines and outcome to `out`. Returns the process's exit code.
    int Run(std::ostream& out);

private:
    Options _options;
};
