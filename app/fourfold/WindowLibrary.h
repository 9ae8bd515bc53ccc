#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/fourfold/GameWindow.h"

// The game window's code (GameWindow, the SDL backends and SDL2, SDL2_mixer, SDL2_ttf with the
// libraries they pull in) lives in a module of its own that the client opens only when it
// wants a window, so a headless run loads none of them. The module takes the client's own
// engine and game code from the executable, which exports it. Once opened it stays for the
// life of the process: objects it made may outlive the window.
class WindowLibrary {
public:
    // Opens the module beside the executable (the build tree) or in the installed library
    // folder; nullptr with the reason on `why` when neither loads.
    static std::unique_ptr<WindowLibrary> Open(std::string* why);

    // GameWindow::DisplayAvailable and GameWindow(options).Run(out), through the module.
    bool DisplayAvailable(std::string* why) const;
    int Run(const GameWindow::Options& options, std::ostream& out) const;

private:
    using DisplayAvailableFunction = bool (*)(std::string*);
    using RunFunction = int (*)(const GameWindow::Options&, std::ostream&);

    WindowLibrary(DisplayAvailableFunction displayAvailable, RunFunction run)
        : _displayAvailable(displayAvailable), _run(run) {}

    DisplayAvailableFunction _displayAvailable;
    RunFunction _run;
};
