/*
 * Splits label text into runs of one font size in a single pass. Parse keeps a stack of sizes
 * whose top applies to the text being scanned. A recognised tag first flushes the pending text at
 * the current size, then changes the stack; anything else is stepped over and stays in the pending
 * text.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace {

constexpr std::string_view openPrefix = "<size=";
constexpr std::string_view closeTag = "</size>";

// The size of an opening tag at the start of `text` and the tag's length, if it is one.
std::optional<std::pair<int, size_t>> OpeningTag(std::string_view text) {
    if (!text.starts_with(openPrefix)) {
        return std::nullopt;
    }
    int size = 0;
    size_t i = openPrefix.size();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        size = size * 10 + (text[i] - '0');
        // Testing after each digit keeps the int from overflowing, however long the number is.
        if (size > RichText::MaxFontSize) {
            return std::nullopt;
        }
    }
    // Refuses a tag with no digits, a missing '>' or a size of zero.
    if (i == openPrefix.size() || i >= text.size() || text[i] != '>' || size < 1) {
        return std::nullopt;
    }
    // For "<size=20>" this gives size 20 and length 9.
    return std::pair{size, i + 1};
}

void Append(std::vector<TextRun>& runs, std::string_view text, int size) {
    if (text.empty()) {
        return;
    }
    // Merging rejoins text around an empty tag pair: "a<size=20></size>b" gives the single run
    // "ab".
    if (!runs.empty() && runs.back().FontSize == size) {
        runs.back().Text += text;
    } else {
        runs.push_back({std::string(text), size});
    }
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, int baseSize) {
    std::vector<TextRun> runs;
    std::vector<int> sizes{baseSize};
    size_t start = 0;  // first character not yet appended
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        if (auto tag = OpeningTag(rest)) {
            Append(runs, text.substr(start, i - start), sizes.back());
            sizes.push_back(tag->first);
            i += tag->second;
            start = i;
        } else if (rest.starts_with(closeTag) && sizes.size() > 1) {
            Append(runs, text.substr(start, i - start), sizes.back());
            // The size check in the condition keeps the base size on the stack, so sizes.back() is
            // always valid.
            sizes.pop_back();
            i += closeTag.size();
            start = i;
        } else {
            ++i;
        }
    }
    Append(runs, text.substr(start), sizes.back());
    return runs;
}
