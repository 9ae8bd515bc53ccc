#pragma once

#include <regex>
#include <string>

// The last "Final standings:" line that a headless client printed, or "" when it printed none.
inline std::string FinalStandings(const std::string& output) {
    static const std::regex line("Final standings:[^\n]*");
    std::string last;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        last = it->str();
    }
    return last;
}
