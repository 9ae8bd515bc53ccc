#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

// Records the error lines logged while it is alive, so a test can assert which errors were
// logged: EXPECT_THAT(log.Errors(), ErrorsAre({"no state"})), or any matcher of a list of
// strings. Lines keep the "[app] " prefix of the app whose frame logged them.
class LogCapture {
public:
    LogCapture()
        : _capture([this](std::string_view level, std::string_view message) {
              if (level == "error") {
                  _errors.emplace_back(message);
              }
          }) {}

    const std::vector<std::string>& Errors() const { return _errors; }
    // Forgets what was recorded so far.
    void Clear() { _errors.clear(); }

private:
    std::vector<std::string> _errors;
    Log::Capture _capture;
};

// Matches a list of error lines that holds exactly one line per part, in order, each line
// containing its part.
inline ::testing::Matcher<const std::vector<std::string>&> ErrorsAre(
    const std::vector<std::string>& parts) {
    std::vector<::testing::Matcher<const std::string&>> lines;
    for (const std::string& part : parts) {
        lines.push_back(::testing::HasSubstr(part));
    }
    return ::testing::ElementsAreArray(lines);
}
