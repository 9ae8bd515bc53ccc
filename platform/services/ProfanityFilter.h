#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class App;

// Tells whether a text (a nickname) contains a refused word.
//
// The text is compared in a normalised form: ASCII letters in lower case, "l" read as "i", and
// inside words that have a letter the swaps 0->o, 1->i, 3->e, 4->a, 5->s, 7->t, @->a, $->s
// undone ("L0s3r" reads as "ioser", like "loser"). Digits in a group of digits alone stay
// digits, so "Team 455" is clean. The word list (see assets/words/profanity.txt) has three
// kinds of lines:
//   word   refused anywhere, also inside longer words ("xxcrapxx");
//   =word  refused only as a whole word, for words that hide inside clean ones ("ass" in
//          "classic"); word edges are non-letters and lower-to-upper case changes ("BigAss");
//   !word  a clean word: a refused word found inside it is excused ("scrap", "button").
// Not seen through: spacing out letters ("c r a p") and repeated letters ("craaap").
class ProfanityFilter {
public:
    // A filter over the lines of a word list.
    explicit ProfanityFilter(std::string_view wordList);
    // A filter over a word list file; a missing file is logged and refuses nothing.
    static ProfanityFilter FromFile(const std::filesystem::path& path);

    // The app's installed filter; an app without one gets one over
    // <asset root>/words/profanity.txt (Paths::AssetsFolder(app)).
    static ProfanityFilter& Of(App& app);

    // Whether `text` contains a refused word.
    bool ContainsBadWords(std::string_view text) const;

private:
    struct Entry {
        std::string Word;
        bool WholeWord = false;
    };
    // The normalised text and, per byte, whether a word starts there.
    struct Normalised {
        std::string Text;
        std::vector<bool> WordStart;
    };
    static Normalised Normalise(std::string_view text);
    bool Excused(const std::string& text, size_t at, size_t length) const;

    std::vector<Entry> _refused;
    std::vector<std::string> _clean;
};
