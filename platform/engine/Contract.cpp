#include "platform/engine/Contract.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace {

#ifdef NDEBUG
bool g_fatal = false;
#else
bool g_fatal = true;
#endif

}  // namespace

void Contract::Broken(std::string_view message) {
    // The error channel writes each line through at once, so the line is out before the stop.
    Log::Error("Broken contract: {}", message);
    if (g_fatal) {
        std::abort();
    }
}

bool Contract::Fatal() {
    return g_fatal;
}

void Contract::SetFatal(bool fatal) {
    g_fatal = fatal;
}
