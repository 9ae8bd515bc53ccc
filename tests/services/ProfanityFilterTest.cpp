/*
 * Checks which texts the profanity filter refuses, first with the shipped list and a table of
 * names, then with a small list that shows its syntax, and last with a list file that does not
 * exist.
 */
#include <gtest/gtest.h>

#include "platform/device/Paths.h"
#include "platform/services/ProfanityFilter.h"

namespace {

// Runs against the shipped word list, which is what nicknames meet.
TEST(ProfanityFilterTest, RefusesBadWordsAndPassesCleanNames) {
    ProfanityFilter filter =
        ProfanityFilter::FromFile(Paths::AssetsFolder() / "words/profanity.txt");
    struct Case {
        const char* Text;
        bool Refused;
    };
    // Neighbouring cases mark the limits: "a55" is refused but "Team 455" passes, and "Hell99" is
    // refused but "hell0kitty" passes.
    const Case cases[] = {
        {"crap", true},      {"CRAP", true},        {"xxCrApxx", true},   {"Cr4p", true},
        {"L0s3r", true},     {"1diot", true},       {"$tupid", true},     {"p00p", true},
        {"@ss", true},       {"a55", true},         {"Big Ass", true},    {"BigAss", true},
        {"h3ll", true},      {"Hell99", true},      {"buttbutton", true}, {"Scrapbook", false},
        {"Button", false},   {"Butterfly", false},  {"Classic", false},   {"Assassin", false},
        {"Hello", false},    {"hell0kitty", false}, {"Michelle", false},  {"Shell", false},
        {"Team 455", false}, {"Player1", false},    {"Zoë", false},       {"   ", false},
        {"", false},         {"Dumbo", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter.ContainsBadWords(c.Text), c.Refused) << '"' << c.Text << '"';
    }
}

TEST(ProfanityFilterTest, ListSyntaxAndMissingList) {
    // A plain entry matches inside a word, with the blanks and the carriage return around it
    // ignored. "=" matches a whole word, so "so meh" is refused and "mehmet" is not. "!" exempts a
    // word, so "Grrrific" passes although it contains "grr".
    ProfanityFilter filter("# comment\n  grr  \r\n=meh\n!grrrific\n\n");
    EXPECT_TRUE(filter.ContainsBadWords("xgrrx"));
    EXPECT_FALSE(filter.ContainsBadWords("Grrrific"));
    EXPECT_TRUE(filter.ContainsBadWords("so meh"));
    EXPECT_FALSE(filter.ContainsBadWords("mehmet"));
    EXPECT_FALSE(filter.ContainsBadWords("comment"));

    // A missing file gives a filter that refuses nothing.
    ProfanityFilter none = ProfanityFilter::FromFile("/nonexistent/words.txt");
    EXPECT_FALSE(none.ContainsBadWords("crap"));
}

}  // namespace
