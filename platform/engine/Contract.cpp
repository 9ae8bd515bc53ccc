#include "platform/engine/Contract.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

namespace {

#ifdef NDEBUG
bool g_fatal = false;
#else
bool g_fatal = true;
#endif

}  // namespace

void Contract::Broken(std::string_view message) {
    if (!g_fatal) {
        Log::Error("Broken contract: {}", message);
        return;
    }
    App* app = App::Current();
    std::string where = app != nullptr && !app->Name().empty() ? "[" + app->Name() + "] " : "";
    std::fprintf(stderr, "%sBroken contract: %.*s\n", where.c_str(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

bool Contract::Fatal() {
    return g_fatal;
}

void Contract::SetFatal(bool fatal) {
    g_fatal = fatal;
}
