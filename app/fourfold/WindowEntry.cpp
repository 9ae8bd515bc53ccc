/*
 * Forwards the window module's two entry points to GameWindow, arguments and results unchanged.
 */
#include "app/fourfold/WindowEntry.h"

bool FourfoldWindowDisplayAvailable(std::string* why) {
    return GameWindow::DisplayAvailable(why);
}

int FourfoldWindowRun(const GameWindow::Options& options, std::ostream& out) {
    return GameWindow(options).Run(out);
}
