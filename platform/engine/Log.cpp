/*
 * Writes log lines through one spdlog logger per component, all sharing a stderr sink, and holds
 * back repeated errors. An error is prefixed with the current app's name, counted, written or
 * withheld according to its count, and handed to the capture sink either way; an informational
 * line skips the counting. The shared state is built on first use, and its destructor writes the
 * outstanding repeat counts. Loggers and counts have separate mutexes.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/App.h"

namespace {

// How often each error line was written since the last flush, in the order first seen, with
// the component that wrote it. A bounded number of distinct lines is tracked; past it, new
// lines are written every time.
class Repeats {
public:
    static constexpr size_t MaxTracked = 4096;

    struct Entry {
        std::string Component;
        std::string Line;
        uint64_t Count = 0;
    };

    // Counts `line` of `component`; the count so far (0 when it is not tracked).
    uint64_t Count(std::string_view component, const std::string& line) {
        // The zero character keeps the two parts apart; without it, "ab" with "c" and "a" with
        // "bc" would share a count.
        std::string key = std::string(component) + '\0' + line;
        auto it = _index.find(key);
        if (it != _index.end()) {
            return ++_entries[it->second].Count;
        }
        // A full table still counts the lines it knows. For a new one it returns 0, which Error
        // treats like a first occurrence.
        if (_entries.size() >= MaxTracked) {
            return 0;
        }
        // The size is read before push_back, so it is the position the new entry will take.
        // Positions, unlike pointers, stay right when the vector grows.
        _index.emplace(std::move(key), _entries.size());
        _entries.push_back({std::string(component), line, 1});
        return 1;
    }
    // The lines written more than once, with their counts; forgets every count.
    std::vector<Entry> Take() {
        std::vector<Entry> repeated;
        for (Entry& entry : _entries) {
            if (entry.Count > 1) {
                repeated.push_back(std::move(entry));
            }
        }
        _entries.clear();
        _index.clear();
        return repeated;
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;
};

bool IsPowerOfTen(uint64_t n) {
    // 1000 shrinks to 1 and passes; 120 stops at 12 and fails, as does 0.
    while (n >= 10 && n % 10 == 0) {
        n /= 10;
    }
    return n == 1;
}

struct LogState {
    LogState() : Sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {}
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;

    // The logger of `component`, made on its first line; every logger writes to the one sink.
    spdlog::logger& LoggerOf(std::string_view component) {
        std::lock_guard lock(LoggersMutex);
        auto it = Loggers.find(component);
        if (it == Loggers.end()) {
            auto logger = std::make_shared<spdlog::logger>(std::string(component), Sink);
            logger->set_pattern("%H:%M:%S.%e %^%l%$ %n: %v");
            // A logger made after SetLevel starts at the level set then.
            logger->set_level(Level);
            it = Loggers.emplace(std::string(component), std::move(logger)).first;
        }
        // The reference stays good after the lock is released, because loggers are never removed
        // from the map.
        return *it->second;
    }
    void SetLevel(spdlog::level::level_enum level) {
        std::lock_guard lock(LoggersMutex);
        Level = level;
        for (auto& [name, logger] : Loggers) {
            logger->set_level(level);
        }
    }

    std::shared_ptr<spdlog::sinks::sink> Sink;
    std::mutex LoggersMutex;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> Loggers;
    spdlog::level::level_enum Level = spdlog::level::info;
    Log::Capture::Sink CaptureSink;
    std::mutex RepeatsMutex;
    Repeats ErrorRepeats;

    // Writes the count of every repeated error line and forgets the counts.
    void FlushRepeats() {
        std::vector<Repeats::Entry> repeated;
        {
            // Held only while taking the counts. LoggerOf locks the other mutex, so the two are
            // never held together.
            std::lock_guard lock(RepeatsMutex);
            repeated = ErrorRepeats.Take();
        }
        for (const Repeats::Entry& entry : repeated) {
            // Goes straight to the logger, so these summaries are neither counted as errors nor
            // seen by captures.
            LoggerOf(entry.Component)
                .error("{} (written {} times in all)", entry.Line, entry.Count);
        }
    }

    // A destructor's body runs before the members are destroyed, so the loggers and the sink still
    // exist.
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
    // The name becomes part of the counted text, so the same error from two apps is counted
    // separately.
    return fmt::format("[{}] {}", app->Name(), message);
}

}  // namespace

std::string_view Log::ComponentOf(std::string_view file) {
    const size_t end = file.find_last_of("/\\");
    // Covers "a.cpp" and "/a.cpp", which name no folder; the zero check also keeps `end - 1` from
    // wrapping.
    if (end == std::string_view::npos || end == 0) {
        return "fourfold";
    }
    const size_t begin = file.find_last_of("/\\", end - 1);
    // For "platform/engine/Log.cpp" the separators are at 8 and 15, giving "engine". With a single
    // separator the folder starts at 0.
    const std::string_view folder =
        file.substr(begin == std::string_view::npos ? 0 : begin + 1,
                    end - (begin == std::string_view::npos ? 0 : begin + 1));
    return folder.empty() || folder == "." || folder == ".." ? "fourfold" : folder;
}

void Log::Info(std::string_view message, SourceFile file) {
    LogState& state = State();
    std::string line = Prefixed(message);
    state.LoggerOf(ComponentOf(file.Name)).info(line);
    if (state.CaptureSink) {
        state.CaptureSink("info", line);
    }
}

void Log::Error(std::string_view message, SourceFile file) {
    LogState& state = State();
    const std::string_view component = ComponentOf(file.Name);
    std::string line = Prefixed(message);
    uint64_t count = 0;
    {
        std::lock_guard lock(state.RepeatsMutex);
        count = state.ErrorRepeats.Count(component, line);
    }
    if (count <= 1) {
        state.LoggerOf(component).error(line);
    } else if (IsPowerOfTen(count)) {
        // An error raised 25 times is written at 1, noted at 10, and reported as 25 by the next
        // flush.
        state.LoggerOf(component).error("{} (written {} times so far)", line, count);
    }
    if (state.CaptureSink) {
        state.CaptureSink("error", line);
    }
}

void Log::FlushRepeats() {
    State().FlushRepeats();
}

void Log::SetVerbose(bool verbose) {
    SetLevel(verbose ? Level::Info : Level::Error);
}

void Log::SetLevel(Level level) {
    State().SetLevel(level == Level::Info    ? spdlog::level::info
                     : level == Level::Error ? spdlog::level::err
                                             : spdlog::level::off);
}

Log::Capture::Capture(Sink sink) : _previous(std::move(State().CaptureSink)) {
    // The lambda reaches `_previous` through `this`, so the capture must stay at its address while
    // installed; copying is deleted for that object.
    State().CaptureSink = [this, sink = std::move(sink)](std::string_view level,
                                                         std::string_view message) {
        sink(level, message);
        if (_previous) {
            _previous(level, message);
        }
    };
}

Log::Capture::~Capture() {
    // Ending an outer capture first would drop the inner one's sink, and the inner one's end would
    // then put back a lambda pointing to a destroyed object.
    State().CaptureSink = std::move(_previous);
}
