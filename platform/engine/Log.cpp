/*
 * Sends each line to a console logger on stderr and then to the current capture, if there is one.
 * Both channels share one state, built on first use, and prefix the line once so that console and
 * capture get the same text.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/engine/App.h"

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Logger;
    Log::Capture::Sink Sink;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.Logger = spdlog::stderr_color_mt("fourfold");
        s.Logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        return s;
    }();
    return state;
}

std::string Prefixed(std::string_view message) {
    App* app = App::Current();
    if (app == nullptr || app->Name().empty()) {
        return std::string(message);
    }
    return fmt::format("[{}] {}", app->Name(), message);
}

}  // namespace

void Log::Info(std::string_view message) {
    LogState& state = State();
    std::string line = Prefixed(message);
    state.Logger->info(line);
    if (state.Sink) {
        state.Sink("info", line);
    }
}

void Log::Error(std::string_view message) {
    LogState& state = State();
    std::string line = Prefixed(message);
    state.Logger->error(line);
    if (state.Sink) {
        state.Sink("error", line);
    }
}

// Changes the console logger's level only; a capture still receives informational lines while they
// are hidden.
void Log::SetVerbose(bool verbose) {
    State().Logger->set_level(verbose ? spdlog::level::info : spdlog::level::err);
}

// The earlier sink is moved into this object before the new one replaces it. The new sink holds
// `this`, so the capture must stay at its address until the destructor puts the earlier sink back.
Log::Capture::Capture(Sink sink) : _previous(std::move(State().Sink)) {
    State().Sink = [this, sink = std::move(sink)](std::string_view level,
                                                  std::string_view message) {
        sink(level, message);
        if (_previous) {
            _previous(level, message);
        }
    };
}

Log::Capture::~Capture() {
    State().Sink = std::move(_previous);
}
