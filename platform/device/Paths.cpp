/*
 * Builds the per-user folders from environment variables and takes the asset root from the app's
 * SceneLoader or from AssetDatabase. UserFolder only composes a path: it neither creates the
 * folder nor checks that it exists.
 */
#include "platform/device/Paths.h"

#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/SceneLoader.h"

#include <cstdlib>

namespace {

// $variable/fourfold when the variable is set and absolute, else $HOME/homeRelative/fourfold;
// the working folder stands in when even HOME is missing.
std::filesystem::path UserFolder(const char* variable, const char* homeRelative) {
    const char* base = std::getenv(variable);
    // A relative or empty value counts as unset: /srv/conf gives /srv/conf/fourfold, while conf
    // falls through to the folder under HOME.
    if (base != nullptr && std::filesystem::path(base).is_absolute()) {
        return std::filesystem::path(base) / "fourfold";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path root = home != nullptr && *home != '\0' ? home : ".";
    return root / homeRelative / "fourfold";
}

}  // namespace

std::filesystem::path Paths::AssetsFolder() {
    return AssetDatabase::FindRoot();
}

std::filesystem::path Paths::AssetsFolder(App& app) {
    if (SceneLoader* loader = app.Find<SceneLoader>()) {
        return loader->Assets().Root();
    }
    return AssetsFolder();
}

std::filesystem::path Paths::ConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Paths::DataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}
