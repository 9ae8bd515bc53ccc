/*
 * Runs the asset check over a folder and tests both its return code and its printed text: 0 for a
 * good folder, 1 when a file has an error, 2 when the folder has no scenes to check.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/fourfold/AssetCheck.h"
#include "tests/loader/TempAssets.h"
#include "tests/loader/TestComponents.h"

namespace {

TEST(AssetCheck, OneBadFileFailsTheCheckAndIsTheOnlyOneReported) {
    RegisterTestComponents();
    std::ostringstream out;
    EXPECT_EQ(AssetCheck::Run(LOADER_FIXTURES, out), 1);
    std::string text = out.str();
    EXPECT_NE(text.find("scenes/Broken.json: object \"A\": field \"TestMover._speed\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Level.json"), std::string::npos) << text;
    // The totals count the whole fixture folder, bad file included, so a scene or template added
    // there changes this line.
    EXPECT_NE(text.find("1 error in 2 scenes and 2 templates"), std::string::npos) << text;
}

TEST(AssetCheck, CleanFolderPassesWithASummary) {
    RegisterTestComponents();
    TempAssets assets({{"scenes/Empty.json", "{\"objects\": []}"},
                       {"templates/Thing.json", "{\"name\": \"Thing\"}"}});
    std::ostringstream out;
    EXPECT_EQ(AssetCheck::Run(assets.Root(), out), 0);
    EXPECT_EQ(out.str(), "Assets OK: 1 scene and 1 template in " + assets.Root() + "\n");
}

TEST(AssetCheck, FolderWithoutScenesIsAnError) {
    std::ostringstream out;
    EXPECT_EQ(AssetCheck::Run("/nonexistent/assets", out), 2);
    // The message has to mention the option that sets the folder.
    EXPECT_NE(out.str().find("--assets"), std::string::npos);
}

}  // namespace
