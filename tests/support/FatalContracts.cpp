// Linked into every test binary: a broken engine contract stops the test at once, as in a
// debug build, whatever the build type.
#include "platform/engine/Contract.h"

namespace {

const bool g_contractsFatal = [] {
    Contract::SetFatal(true);
    return true;
}();

}  // namespace
