/*
 * Checks text against a word list after bringing both into the same normalised form. The
 * constructor sorts the list's lines into refused and clean words; ContainsBadWords searches the
 * text for the refused ones and asks Excused whether a clean word covers a match. Normalise must
 * serve both sides, since a list word left as "loser" could not match a text that reads "ioser".
 */
#include "platform/services/ProfanityFilter.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/device/Paths.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

namespace {

// Bytes from 0x80 up count as letters, so the parts of a UTF-8 character do not split a word. The
// parameter is unsigned because a plain char may be negative there.
bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Characters that may stand for a letter inside a word.
char Unswapped(char c) {
    switch (c) {
        case '0':
            return 'o';
        case '1':
            return 'i';
        case '3':
            return 'e';
        case '4':
            return 'a';
        case '5':
        case '$':
            return 's';
        case '7':
            return 't';
        case '@':
            return 'a';
        default:
            return c;
    }
}

bool IsSwap(char c) {
    return Unswapped(c) != c;
}

// Lower-casing comes first so that "L" also ends as "i". As "1" is unswapped to "i", it matches
// both letters.
char Folded(char c) {
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
    }
    return c == 'l' ? 'i' : c;
}

std::string_view Trimmed(std::string_view line) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

// Replaces byte for byte, so an offset in the result is valid in the input and in WordStart.
// "BigA55" becomes "bigass" with word starts at 0 and 3; case rises are read from the original
// text because folding erases them.
ProfanityFilter::Normalised ProfanityFilter::Normalise(std::string_view text) {
    Normalised out{std::string(text), std::vector<bool>(text.size(), false)};
    size_t i = 0;
    while (i < text.size()) {
        if (!IsLetter(static_cast<unsigned char>(text[i])) && !IsSwap(text[i])) {
            ++i;
            continue;
        }
        // A group of letters and swap characters; swaps count only if the group has a letter.
        size_t end = i;
        bool hasLetter = false;
        while (end < text.size() &&
               (IsLetter(static_cast<unsigned char>(text[end])) || IsSwap(text[end]))) {
            hasLetter = hasLetter || IsLetter(static_cast<unsigned char>(text[end]));
            ++end;
        }
        for (size_t k = i; k < end; ++k) {
            char c = hasLetter ? Unswapped(text[k]) : text[k];
            out.Text[k] = Folded(c);
            bool caseRise = k > i && text[k] >= 'A' && text[k] <= 'Z' && text[k - 1] >= 'a' &&
                            text[k - 1] <= 'z';
            out.WordStart[k] = hasLetter && (k == i || caseRise);
        }
        i = end;
    }
    return out;
}

ProfanityFilter::ProfanityFilter(std::string_view wordList) {
    std::istringstream lines{std::string(wordList)};
    std::string raw;
    while (std::getline(lines, raw)) {
        std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        char kind = line.front();
        std::string_view word = kind == '=' || kind == '!' ? Trimmed(line.substr(1)) : line;
        std::string normal = Normalise(word).Text;
        // A bare "=" or "!" ends up empty here. An empty refused word would be found in any text.
        if (normal.empty()) {
            continue;
        }
        if (kind == '!') {
            _clean.push_back(std::move(normal));
        } else {
            _refused.push_back(Entry{std::move(normal), kind == '='});
        }
    }
}

ProfanityFilter ProfanityFilter::FromFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Word list \"{}\" is missing; nicknames go unchecked until it is restored",
                   path.string());
        return ProfanityFilter("");
    }
    std::stringstream text;
    text << file.rdbuf();
    return ProfanityFilter(text.str());
}

ProfanityFilter& ProfanityFilter::Of(App& app) {
    if (auto* installed = app.Find<ProfanityFilter>()) {
        return *installed;
    }
    return app.Install(std::make_unique<ProfanityFilter>(
        FromFile(Paths::AssetsFolder(app) / "words" / "profanity.txt")));
}

// A clean word excuses a match only when it covers all of it. For "crap" at 1 in "scrap", the
// clean "scrap" is tried from 5 - 5 = 0 to 1 and fits at 0. The lower bound stops at 0 because the
// subtraction is unsigned.
bool ProfanityFilter::Excused(const std::string& text, size_t at, size_t length) const {
    for (const std::string& clean : _clean) {
        if (clean.size() < length) {
            continue;
        }
        // Any placement of the clean word that covers [at, at + length).
        size_t first = at + length >= clean.size() ? at + length - clean.size() : 0;
        for (size_t start = first; start <= at; ++start) {
            if (text.compare(start, clean.size(), clean) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool ProfanityFilter::ContainsBadWords(std::string_view text) const {
    Normalised normal = Normalise(text);
    const std::string& t = normal.Text;
    for (const Entry& entry : _refused) {
        size_t length = entry.Word.size();
        // Searching goes on after an excused match, so "scrap crap" is still refused for its
        // second word.
        for (size_t at = t.find(entry.Word); at != std::string::npos;
             at = t.find(entry.Word, at + 1)) {
            if (entry.WholeWord) {
                size_t end = at + length;
                // The end-of-text test must come first, as WordStart has no element there. In
                // "classic" the match "ass" begins at 2, which is no word start, so it does not
                // count.
                bool whole =
                    normal.WordStart[at] && (end == t.size() || normal.WordStart[end] ||
                                             !IsLetter(static_cast<unsigned char>(t[end])));
                if (whole) {
                    return true;
                }
            } else if (!Excused(t, at, length)) {
                return true;
            }
        }
    }
    return false;
}
