#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The game's two log channels: a log line and an error log line. Every line carries its time,
// its level and its component, the folder of the source file that wrote it ("client", "lobby",
// "server", ...), and is prefixed with the name of the app whose frame is running, so the lines
// of several clients in one process can be told apart:
//   12:00:01.250 info client: [Ada] Connected to 127.0.0.1:27960
// Each component logs through an spdlog logger of that name.
//
// An error line that repeats (the same text from the same app) reaches the console once; its
// repeats are counted, noted when the count reaches 10, 100, 1000, ..., and told in full by
// FlushRepeats, which runs at exit too. Captures see every line.
class Log {
public:
    // The source file that writes a line. Explicit, so that a text argument never stands in for
    // it (Log::Info("{}", text) must format `text`).
    struct SourceFile {
        explicit constexpr SourceFile(const char* name) : Name(name) {}
        const char* Name;
    };

    // A format string and the source file that writes it (taken where the call is written;
    // __builtin_FILE rather than std::source_location, which the fuzz build's clang lacks).
    template <class... Args>
    struct BasicFormat {
        template <class S>
        consteval BasicFormat(const S& text, const char* file = __builtin_FILE())
            : Text(text), File(file) {}
        fmt::format_string<Args...> Text;
        const char* File;
    };
    template <class... Args>
    using Format = BasicFormat<std::type_identity_t<Args>...>;

    // Writes one informational line.
    static void Info(std::string_view message, SourceFile file = SourceFile(__builtin_FILE()));
    // Writes one error line.
    static void Error(std::string_view message, SourceFile file = SourceFile(__builtin_FILE()));

    template <class... Args>
    static void Info(Format<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format.Text, std::forward<Args>(args)...)),
             SourceFile(format.File));
    }
    template <class... Args>
    static void Error(Format<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format.Text, std::forward<Args>(args)...)),
              SourceFile(format.File));
    }

    // The component of a line written at `file`: the name of the folder that holds it.
    static std::string_view ComponentOf(std::string_view file);

    // Writes one line for each error that repeated since the last flush, with its count, and
    // starts counting afresh.
    static void FlushRepeats();

    // Lowers or raises what reaches the console: false hides informational lines (benchmarks,
    // the quiet headless runner); errors are always shown.
    static void SetVerbose(bool verbose);
    // What reaches the console: every line, errors only, or nothing.
    enum class Level { Info, Error, Off };
    static void SetLevel(Level level);

    // While alive, every line is also handed to `sink` (level is "info" or "error"), then to
    // the capture that was alive before it, if any. Captures end in the reverse order of their
    // start.
    class Capture {
    public:
        using Sink = std::function<void(std::string_view level, std::string_view message)>;
        explicit Capture(Sink sink);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        Sink _previous;
    };
};
