/*
 * Runs the asset check on small folders and compares both its return code and its report. The code
 * is 0 for a folder that passes, 1 when files have errors and 2 when there are no scenes to check.
 * Tests that load scenes register the component types first, because the scene files name
 * components by type. Apart from the shared fixture folder, the folders are temporary ones written
 * by the test itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/fourfold/AssetCheck.h"
#include "app/fourfold/Components.h"
#include "tests/loader/TempAssets.h"
#include "tests/loader/TestComponents.h"

namespace {

TEST(AssetCheck, OneBadFileFailsTheCheckAndIsTheOnlyOneReported) {
    RegisterTestComponents();
    std::ostringstream out;
    // The expected summary counts the files in the fixture folder, so adding a scene, template or
    // language there means changing the text below. The broken scene is itself one of the 2 scenes
    // counted.
    EXPECT_EQ(AssetCheck::Run(LOADER_FIXTURES, out), 1);
    std::string text = out.str();
    EXPECT_NE(text.find("scenes/Broken.json: object \"A\": field \"TestMover._speed\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Level.json"), std::string::npos) << text;
    EXPECT_NE(text.find("1 error in 2 scenes, 2 templates, 1 language and physics.json"), std::string::npos) << text;
}

TEST(AssetCheck, CleanFolderPassesWithASummary) {
    RegisterTestComponents();
    TempAssets assets({{"scenes/Empty.json", "{\"objects\": []}"},
                       {"templates/Thing.json", "{\"name\": \"Thing\"}"},
                       {"physics.json", "{\"gravity\": [0, -9.81]}"}});
    // The folder is made before the table is written into it. The table may be empty here because
    // the only scene has no objects and so uses no key.
    std::filesystem::create_directories(std::filesystem::path(assets.Root()) / "localisation");
    assets.Write("localisation/en.json", "{}");
    std::ostringstream out;
    EXPECT_EQ(AssetCheck::Run(assets.Root(), out), 0);
    // The whole report is compared, which also fixes the singular forms for a count of 1 and the
    // closing newline.
    EXPECT_EQ(out.str(), "Assets OK: 1 scene, 1 template, 1 language and physics.json in " +
                             assets.Root() + "\n");
}

// The localisation tables and the physics settings are checked too: every key that a scene
// uses, in a label's field or in a component's code, has text in every language, and each file
// reads cleanly. One broken file per case; the line that names it.
TEST(AssetCheck, LocalisationTablesAndPhysicsSettingsAreChecked) {
    // The scene below uses the application's own HiPlayerText and LocalisedText, so the test
    // components would not do.
    RegisterAllComponents();
    // Uses two keys in two ways: "hint-x" is written in a field, while "hi" appears nowhere in the
    // scene and comes from the code of HiPlayerText.
    const std::string menu = R"({"objects": [
        {"name": "Greeting", "components": [{"type": "HiPlayerText"}]},
        {"name": "Hint", "components": [{"type": "LocalisedText", "fields": {"_key": "hint-x"}}]}
    ]})";
    struct Case {
        const char* Name;
        const char* File;   // written over the clean folder's; "" leaves it clean
        const char* Text;   // nullptr: the file is removed
        const char* Error;  // a part of the line that reports it; "" when the folder is clean
    };
    const Case cases[] = {
        {"clean", "", "", ""},
        {"a label's key missing", "localisation/de.json", R"({"hi": "Hallo"})",
         "localisation/de.json: no text for \"hint-x\", which scenes/Menu.json uses"},
        {"a code key missing", "localisation/de.json", R"({"hint-x": "Los"})",
         "localisation/de.json: no text for \"hi\", which scenes/Menu.json uses"},
        {"a table that is no JSON", "localisation/de.json",
         "{\"hi\": ", "localisation/de.json\" is missing or not a JSON object"},
        {"no English table", "localisation/en.json", nullptr,
         "localisation/en.json: missing; English is the table"},
        {"no physics settings", "physics.json", nullptr, "Cannot read physics settings"},
        {"bad physics settings", "physics.json", R"({"gravity": [0]})",
         "physics.json: \"gravity\" must be [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case, so that a file broken or removed by one case cannot affect
        // the next.
        TempAssets assets(
            {{"scenes/Menu.json", menu}, {"physics.json", R"({"gravity": [0, -9.81]})"}});
        std::filesystem::create_directories(std::filesystem::path(assets.Root()) / "localisation");
        assets.Write("localisation/en.json", R"({"hi": "Hi", "hint-x": "Go"})");
        assets.Write("localisation/de.json", R"({"hi": "Hallo", "hint-x": "Los"})");
        // Three outcomes: the "clean" case has a text but no file name, so neither branch runs; a
        // null text removes the file; otherwise the file is overwritten. For example, the second
        // case leaves de.json with "hi" alone, and the check must then name "hint-x".
        if (c.Text != nullptr && *c.File != '\0') {
            assets.Write(c.File, c.Text);
        } else if (c.Text == nullptr) {
            std::filesystem::remove(std::filesystem::path(assets.Root()) / c.File);
        }
        std::ostringstream out;
        const int code = AssetCheck::Run(assets.Root(), out);
        if (*c.Error == '\0') {
            EXPECT_EQ(code, 0) << out.str();
            // Only the start of the summary is matched, since the folder's path follows it. A
            // count of 0 takes the plural, as 2 does.
            EXPECT_NE(out.str().find("Assets OK: 1 scene, 0 templates, 2 languages"),
                      std::string::npos)
                << out.str();
        } else {
            // A lost physics file or English table still gives 1, because the folder does have a
            // scene to check.
            EXPECT_EQ(code, 1) << out.str();
            EXPECT_NE(out.str().find(c.Error), std::string::npos) << out.str();
        }
    }
}

TEST(AssetCheck, FolderWithoutScenesIsAnError) {
    std::ostringstream out;
    // 2 sets a wrong folder apart from bad content, and the message has to point to the option
    // that selects the folder.
    EXPECT_EQ(AssetCheck::Run("/nonexistent/assets", out), 2);
    EXPECT_NE(out.str().find("--assets"), std::string::npos);
}

}  // namespace
