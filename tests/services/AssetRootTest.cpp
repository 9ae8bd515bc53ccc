#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/App.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/Localisation.h"
#include "platform/services/ProfanityFilter.h"
#include "tests/device/TempFolder.h"

namespace {

// The asset root given for an app's scenes serves its localisation table and its word list
// too, wherever the process was started and whatever assets lie beside the executable.
TEST(AssetRootTest, EveryServiceReadsTheAppsAssetRoot) {
    TempFolder root;
    std::filesystem::create_directories(root.Path() / "localisation");
    std::filesystem::create_directories(root.Path() / "words");
    std::ofstream(root.Path() / "localisation" / "en.json") << R"({"hi": "Hello from the root"})";
    std::ofstream(root.Path() / "words" / "profanity.txt") << "zorbl\n";
    App app(App::Options{"player", 1});
    App::Scope scope(app);
    SceneLoader::Install(app, root.Path().string());
    EXPECT_EQ(Localisation::Of(app).Get("hi"), "Hello from the root");
    EXPECT_TRUE(ProfanityFilter::Of(app).ContainsBadWords("xxZorblxx"));
}

}  // namespace
