#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/App.h"

namespace {

// The console's lines that contain `text`, without their time, level and component.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line.substr(line.find(": ", line.find(" error ")) + 2));
        }
    }
    return lines;
}

// A line says when it was written, how grave it is and which part of the system wrote it: the
// folder of the source file that logs it.
TEST(LogTest, LinesCarryTheirTimeLevelAndComponent) {
    testing::internal::CaptureStderr();
    Log::Info("Component check {}", 1);
    Log::Error(std::string("Component check 2"));
    Log::Info("Component check {}", "3");
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_search(
        output, std::regex(R"((^|\n)\d\d:\d\d:\d\d\.\d{3} info engine: Component check 1\n)")))
        << output;
    EXPECT_TRUE(std::regex_search(
        output, std::regex(R"((^|\n)\d\d:\d\d:\d\d\.\d{3} error engine: Component check 2\n)")))
        << output;
    EXPECT_TRUE(std::regex_search(
        output, std::regex(R"((^|\n)\d\d:\d\d:\d\d\.\d{3} info engine: Component check 3\n)")))
        << "a text argument is formatted, not taken for the source file: " << output;

    const std::pair<const char*, const char*> files[] = {
        {"/src/fourfold/platform/net/EnetServerTransport.cpp", "net"},
        {"../../app/server/main.cpp", "server"},
        {"lobby/ServerField.cpp", "lobby"},
        {"C:\\src\\match\\GameController.cpp", "match"},
        {"main.cpp", "fourfold"},
        {"./main.cpp", "fourfold"},
    };
    for (const auto& [file, component] : files) {
        EXPECT_EQ(Log::ComponentOf(file), component) << file;
    }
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
