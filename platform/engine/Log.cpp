#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/App.h"

namespace {

// How often each error line was written since the last flush, in the order first seen. A
// bounded number of distinct lines is tracked; past it, new lines are written every time.
class Repeats {
public:
    static constexpr size_t MaxTracked = 4096;

    // Counts `line`; the count so far (0 when it is not tracked).
    uint64_t Count(const std::string& line) {
        auto it = _index.find(line);
        if (it != _index.end()) {
            return ++_lines[it->second].second;
        }
        if (_lines.size() >= MaxTracked) {
            return 0;
        }
        _index.emplace(line, _lines.size());
        _lines.emplace_back(line, 1);
        return 1;
    }
    // The lines written more than once, with their counts; forgets every count.
    std::vector<std::pair<std::string, uint64_t>> Take() {
        std::vector<std::pair<std::string, uint64_t>> repeated;
        for (auto& entry : _lines) {
            if (entry.second > 1) {
                repeated.push_back(std::move(entry));
            }
        }
        _lines.clear();
        _index.clear();
        return repeated;
    }

private:
    std::vector<std::pair<std::string, uint64_t>> _lines;
    std::unordered_map<std::string, size_t> _index;
};

bool IsPowerOfTen(uint64_t n) {
    while (n >= 10 && n % 10 == 0) {
        n /= 10;
    }
    return n == 1;
}

struct LogState {
    LogState() : Logger(spdlog::stderr_color_mt("fourfold")) {
        Logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    }
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;

    std::shared_ptr<spdlog::logger> Logger;
    Log::Capture::Sink Sink;
    std::mutex RepeatsMutex;
    Repeats ErrorRepeats;

    // Writes the count of every repeated error line and forgets the counts.
    void FlushRepeats() {
        std::vector<std::pair<std::string, uint64_t>> repeated;
        {
            std::lock_guard lock(RepeatsMutex);
            repeated = ErrorRepeats.Take();
        }
        for (const auto& [line, count] : repeated) {
            Logger->error("{} (written {} times in all)", line, count);
        }
    }

    ~LogState() { FlushRepeats(); }
};

LogState& State() {
    static LogState state;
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
    uint64_t count = 0;
    {
        std::lock_guard lock(state.RepeatsMutex);
        count = state.ErrorRepeats.Count(line);
    }
    if (count <= 1) {
        state.Logger->error(line);
    } else if (IsPowerOfTen(count)) {
        state.Logger->error("{} (written {} times so far)", line, count);
    }
    if (state.Sink) {
        state.Sink("error", line);
    }
}

void Log::FlushRepeats() {
    State().FlushRepeats();
}

void Log::SetVerbose(bool verbose) {
    SetLevel(verbose ? Level::Info : Level::Error);
}

void Log::SetLevel(Level level) {
    State().Logger->set_level(level == Level::Info    ? spdlog::level::info
                              : level == Level::Error ? spdlog::level::err
                                                      : spdlog::level::off);
}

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
