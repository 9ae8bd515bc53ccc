/*
 * Finds the window module on disk, opens it and keeps its two entry functions, through which
 * DisplayAvailable and Run then call. Open tries the candidates in order and returns the first
 * that loads and has both entries, gathering the reasons of those that fail.
 */
#include "app/fourfold/WindowLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Where the module may be, nearest first: beside the executable, as the build tree has it,
// then the installed library folder relative to the executable's folder.
std::vector<std::filesystem::path> Candidates() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = self.parent_path();
    return {folder / FOURFOLD_WINDOW_MODULE, folder / FOURFOLD_WINDOW_MODULE_INSTALLED};
}

}  // namespace

std::unique_ptr<WindowLibrary> WindowLibrary::Open(std::string* why) {
    std::string reasons;
    for (const std::filesystem::path& path : Candidates()) {
        if (!std::filesystem::exists(path)) {
            continue;
        }
        // RTLD_NOW makes unresolved functions fail here instead of at a later call. RTLD_NODELETE
        // keeps the code mapped, so the function pointers stay valid although the handle is not
        // stored.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            // dlerror clears its message when read, so it is taken right after the failed call.
            reasons += (reasons.empty() ? "" : "; ") + std::string(dlerror());
            continue;
        }
        auto displayAvailable = reinterpret_cast<DisplayAvailableFunction>(
            dlsym(handle, "FourfoldWindowDisplayAvailable"));
        auto run = reinterpret_cast<RunFunction>(dlsym(handle, "FourfoldWindowRun"));
        if (displayAvailable == nullptr || run == nullptr) {
            reasons += (reasons.empty() ? "" : "; ") + path.string() + " has no window entry";
            dlclose(handle);
            continue;
        }
        return std::unique_ptr<WindowLibrary>(new WindowLibrary(displayAvailable, run));
    }
    // No reasons gathered means that no candidate existed.
    if (why != nullptr) {
        *why = reasons.empty() ? std::string("no ") + FOURFOLD_WINDOW_MODULE + " found" : reasons;
    }
    return nullptr;
}

bool WindowLibrary::DisplayAvailable(std::string* why) const {
    return _displayAvailable(why);
}

int WindowLibrary::Run(const GameWindow::Options& options, std::ostream& out) const {
    return _run(options, out);
}
