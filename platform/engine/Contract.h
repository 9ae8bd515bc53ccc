#pragma once

#include <fmt/core.h>

#include <string_view>
#include <utility>

// The contracts of the engine and platform with the program that uses them. A broken contract
// is a fault of the calling code itself (a component used without its app, an operation bound
// twice, a handle used after destroy), never a condition of game data or of peers: those stay
// logged errors. A broken contract stops a test or debug build at once with its message; a
// release build logs it as an error and the caller goes on with its safe fallback.
class Contract {
public:
    // Reports a broken contract: `message` says how the API was misused and how to use it.
    // Returns only when contracts are not fatal.
    static void Broken(std::string_view message);
    template <class... Args>
    static void Broken(fmt::format_string<Args...> format, Args&&... args) {
        Broken(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    // Whether a broken contract stops the process: on in debug builds (without NDEBUG); test
    // binaries turn it on for themselves.
    static bool Fatal();
    static void SetFatal(bool fatal);
};
