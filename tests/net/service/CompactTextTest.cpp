#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/net/service/CompactText.h"

namespace {

// Texts on both sides of what fits inline (15 bytes), with bytes that a C string would end at.
const std::string Texts[] = {"",
                             "a",
                             std::string("nul\0inside", 10),
                             std::string(15, 'x'),
                             std::string(16, 'y'),
                             std::string(128, 'z')};

}  // namespace

TEST(CompactTextTest, KeepsItsTextThroughCopiesMovesAndAssignments) {
    for (const std::string& first : Texts) {
        for (const std::string& second : Texts) {
            const std::string label =
                std::to_string(first.size()) + " then " + std::to_string(second.size()) + " bytes";
            CompactText text(first);
            EXPECT_EQ(text.View(), first) << label;

            CompactText copy(text);
            copy = CompactText(second);  // the copy is its own: the original keeps its text
            EXPECT_EQ(text.View(), first) << label;
            EXPECT_EQ(copy.View(), second) << label;

            CompactText moved(std::move(copy));
            EXPECT_EQ(moved.View(), second) << label;
            EXPECT_EQ(copy.View(), "") << label;  // NOLINT(bugprone-use-after-move): emptied

            moved = text;
            EXPECT_EQ(moved.View(), first) << label;
            text = std::move(moved);
            EXPECT_EQ(text.Str(), first) << label;
            EXPECT_TRUE(text == first) << label;
        }
    }
}
