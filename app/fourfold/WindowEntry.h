#pragma once

#include <iosfwd>
#include <string>

#include "app/fourfold/GameWindow.h"

// The entry points of the window module, looked up by name (WindowLibrary); unmangled so that
// the name stays the same whatever the signature.
extern "C" {
bool FourfoldWindowDisplayAvailable(std::string* why);
int FourfoldWindowRun(const GameWindow::Options& options, std::ostream& out);
}
