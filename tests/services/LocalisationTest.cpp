/*
 * Checks the lookup of texts by key and language. Small tables written to a temporary folder show
 * the fallback order and the refusal of unusable languages, and the shipped tables are then
 * checked for a set of keys.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/Paths.h"
#include "platform/services/Localisation.h"
#include "tests/device/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace {

struct LocalisationTest : ::testing::Test {
    TempFolder folder;
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // table reads it.
        std::ofstream(folder.Path() / name) << text;
    }
};

TEST_F(LocalisationTest, FallsBackToEnglishThenToTheKeyLoggedOnce) {
    // "ready" is missing from the German table, and "bad" holds a number, which counts as having
    // no text.
    Write("en.json", R"({"hi": "Hi", "ready": "Ready", "bad": 3})");
    Write("de.json", R"({"hi": "Hallo"})");
    Write("xx.json", "{broken");
    Localisation table(folder.Path());
    EXPECT_EQ(table.Get("hi"), "Hi");
    ASSERT_TRUE(table.SetLanguage("de"));
    EXPECT_EQ(table.Get("hi"), "Hallo");
    EXPECT_EQ(table.Get("ready"), "Ready");

    // Capturing starts here, so the three failed lookups below give two errors: the repeated key
    // is logged once.
    LogCapture log;
    EXPECT_EQ(table.Get("no-such-key"), "no-such-key");
    EXPECT_EQ(table.Get("no-such-key"), "no-such-key");
    EXPECT_EQ(table.Get("bad"), "bad");
    EXPECT_THAT(log.Errors(), ErrorsAre({"Localisation key \"no-such-key\" has no text",
                                         "Localisation key \"bad\" has no text"}));

    // "xx" has a file that does not parse and "fr" has none; a refused language leaves German in
    // use.
    for (const char* refused : {"xx", "fr", "../en", ""}) {
        EXPECT_FALSE(table.SetLanguage(refused)) << refused;
        EXPECT_EQ(table.Language(), "de");
    }
}

// The shipped tables: every key the game shows exists in English, and German has each of them.
TEST(ShippedLocalisationTest, GameKeysExistInEveryLanguage) {
    Localisation table(Paths::AssetsFolder() / "localisation");
    const char* keys[] = {"hi",
                          "login-error-message-no-internet",
                          "login-error-message-bad-words",
                          "game-error-player-leave",
                          "create-game",
                          "connect",
                          "main-menu-play-with-random",
                          "main-menu-play-with-bots",
                          "ready",
                          "cancel"};
    std::vector<std::string> english;
    for (const char* key : keys) {
        EXPECT_TRUE(table.Has(key)) << key;
        // The English texts are kept now because Get answers in German after the switch.
        english.push_back(table.Get(key));
    }
    ASSERT_TRUE(table.SetLanguage("de"));
    for (size_t i = 0; i < std::size(keys); ++i) {
        // A key missing from German would fall back to the English text, so equal texts reveal it.
        // A word spelled the same in both languages would fail too.
        EXPECT_NE(table.Get(keys[i]), english[i]) << keys[i] << " is not translated";
    }
}

}  // namespace
