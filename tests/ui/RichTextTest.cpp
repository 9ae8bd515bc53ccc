/*
 * Checks how size markup is split into runs of text with one size each, first in the parser alone
 * and then through a text component. The parser cases are a table of source and expected runs,
 * compared as whole lists, so an extra, missing or unmerged run fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

struct MarkupCase {
    const char* Name;
    std::string Source;
    std::vector<TextRun> Runs;  // at a base size of 40
};

class RichTextTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, ParsesSizeMarkup) {
    EXPECT_EQ(RichText::Parse(GetParam().Source, 40), GetParam().Runs);
}

// Sizes nest: a closing tag returns to the size around it, so "d" in Nested is 10 again, not 40.
// Neighbouring runs of equal size become one, and empty ones vanish. A tag that is malformed, has
// no usable number or closes nothing stays in the text as written, and so does a tag of another
// kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        MarkupCase{"Plain", "hello", {{"hello", 40}}}, MarkupCase{"Empty", "", {}},
        MarkupCase{
            "RoomCode", "<size=20>Room code:</size> 4821", {{"Room code:", 20}, {" 4821", 40}}},
        MarkupCase{"Nested",
                   "a<size=10>b<size=5>c</size>d</size>e",
                   {{"a", 40}, {"b", 10}, {"c", 5}, {"d", 10}, {"e", 40}}},
        MarkupCase{"LeftOpen", "a<size=10>b", {{"a", 40}, {"b", 10}}},
        MarkupCase{"EmptyRunsDropped", "<size=10></size>x", {{"x", 40}}},
        MarkupCase{"SameSizeMerged", "a<size=40>b</size>c", {{"abc", 40}}},
        MarkupCase{"StrayClose", "a</size>b", {{"a</size>b", 40}}},
        MarkupCase{"NoNumber", "<size=>x", {{"<size=>x", 40}}},
        MarkupCase{"Zero", "<size=0>x", {{"<size=0>x", 40}}},
        MarkupCase{"Negative", "<size=-3>x", {{"<size=-3>x", 40}}},
        MarkupCase{"Huge", "<size=99999999999999>x", {{"<size=99999999999999>x", 40}}},
        MarkupCase{"Unterminated", "<size=12 x", {{"<size=12 x", 40}}},
        MarkupCase{"Spaces", "<size = 12>x", {{"<size = 12>x", 40}}},
        MarkupCase{"OtherTag", "<b>x</b>", {{"<b>x</b>", 40}}},
        MarkupCase{"TruncatedAtEnd", "x<size=1", {{"x<size=1", 40}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& param) { return param.param.Name; });

// The component's font size is the base for text outside tags, and a tag may exceed it: 200
// against 30 here.
TEST(TextTest, PlainTextLeavesMarkupAlone) {
    App app{App::Options{"text", 1}};
    App::Scope scope(app);
    Text& label = app.GetScene().CreateObject("Name").AddComponent<Text>();
    label.SetFontSize(30);
    label.SetText("<size=200>Bob</size>");
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"Bob", 200}}));
    // The source is kept with its tags, so switching the mode changes the runs without setting the
    // text again. This lets a player's name show its tags instead of obeying them.
    label.SetPlainText(true);
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"<size=200>Bob</size>", 30}}));
}

}  // namespace
