#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/App.h"

namespace {

// The console's lines that contain `text`, without their time and level.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line.substr(line.find(" error ") + 7));
        }
    }
    return lines;
}

// An error written over and over (a broken template at every spawn) reaches the console once,
// with a note at 10, 100, 1000, ... and its whole count when the repeats are flushed; the same
// text from another app is a line of its own, other lines come as they are written, and
// captures see every line.
TEST(LogTest, RepeatedErrorsAreWrittenOnceWithACount) {
    const std::string broken = "Template \"Bomb\": no field \"_speed\"";
    Log::FlushRepeats();
    int captured = 0;
    testing::internal::CaptureStderr();
    {
        Log::Capture capture([&](std::string_view level, std::string_view message) {
            captured += level == "error" && message.find("Bomb") != std::string_view::npos;
        });
        for (int i = 0; i < 1234; ++i) {
            Log::Error(broken);
            if (i == 500) {
                Log::Error("Bomb spawner: one other error");
            }
        }
        App other(App::Options{"other", 1});
        App::Scope scope(other);
        Log::Error(broken);
        Log::FlushRepeats();
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(captured, 1236);
    const std::vector<std::string> expected = {
        broken,
        broken + " (written 10 times so far)",
        broken + " (written 100 times so far)",
        "Bomb spawner: one other error",
        broken + " (written 1000 times so far)",
        "[other] " + broken,
        broken + " (written 1234 times in all)",
    };
    EXPECT_EQ(LinesWith(output, "Bomb"), expected) << output;
}

}  // namespace
