/*
 * Guards against scene texts that would show up without a translation. It loads each language
 * table, gathers the text keys of one scene file at a time, and looks up each key in each table.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/device/Paths.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Exceptions are on, so a file that can't be opened yields empty text and throws here.
    return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// Every "_key" of a LocalisedText component anywhere in `node`.
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.value("type", "") == "LocalisedText" && node.contains("fields")) {
            // A component without a key adds an empty string, which is then looked up like the
            // others.
            keys.insert(node["fields"].value("_key", ""));
        }
        for (const auto& [name, child] : node.items()) {
            CollectKeys(child, keys);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) {
            CollectKeys(child, keys);
        }
    }
}

TEST(SceneHintsTest, EveryLocalisedSceneTextHasAWordingInEveryLanguage) {
    const std::filesystem::path assets = Paths::AssetsFolder();
    std::map<std::string, nlohmann::json> languages;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "localisation")) {
        // Keyed by file name without its extension.
        languages[entry.path().stem().string()] = ReadJson(entry.path());
    }
    ASSERT_TRUE(languages.contains("en"));
    int scenesWithKeys = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
        std::set<std::string> keys;
        CollectKeys(ReadJson(entry.path()), keys);
        scenesWithKeys += keys.empty() ? 0 : 1;
        for (const std::string& key : keys) {
            for (const auto& [language, table] : languages) {
                // The table is const, and indexing a const object with a missing key is undefined,
                // so contains has to come first.
                EXPECT_TRUE(table.contains(key) && table[key].is_string() &&
                            !table[key].get<std::string>().empty())
                    << entry.path().filename().string() << ": \"" << key << "\" in " << language;
            }
        }
    }
    // Without this the test would pass if no keys were found at all.
    EXPECT_GT(scenesWithKeys, 0);
}

}  // namespace
