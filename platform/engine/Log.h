#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The game's two log channels: a log line and an error log line. Every line is prefixed with the
// name of the app whose frame is running, so the lines of several clients in one process can be
// told apart.
//
// An error line that repeats (the same text from the same app) reaches the console once; its
// repeats are counted, noted when the count reaches 10, 100, 1000, ..., and told in full by
// FlushRepeats, which runs at exit too. Captures see every line.
class Log {
public:
    // Writes one informational line.
    static void Info(std::string_view message);
    // Writes one error line.
    static void Error(std::string_view message);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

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
