#pragma once

#include <string>
#include <string_view>
#include <vector>

// A piece of a label drawn at one font size.
struct TextRun {
    std::string Text;
    int FontSize = 0;
    bool operator==(const TextRun&) const = default;
};

// The size mark-up of labels: "<size=N>...</size>" draws the enclosed text at N points
// (1..MaxFontSize); tags nest. Anything else that looks like a tag, an out-of-range size, or a
// closing tag without an opening one stays in the text as written. An opening tag left open
// applies to the end of the text.
class RichText {
public:
    static constexpr int MaxFontSize = 1000;

    // The runs of `text` with `baseSize` outside any tag; empty runs are dropped and adjacent
    // runs of one size merged.
    static std::vector<TextRun> Parse(std::string_view text, int baseSize);
};
