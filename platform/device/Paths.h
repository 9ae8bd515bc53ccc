#pragma once

#include <filesystem>

// Where the game finds its read-only assets and keeps its own files on this machine.
class App;

class Paths {
public:
    // The asset root, found as AssetDatabase::FindRoot() does.
    static std::filesystem::path AssetsFolder();
    // The asset root of `app`: the one its scenes load from (SceneLoader), so that every
    // service of the app reads the same assets; AssetsFolder() when it loads no scenes.
    static std::filesystem::path AssetsFolder(App& app);
    // $XDG_CONFIG_HOME/fourfold, else ~/.config/fourfold (preferences live here).
    static std::filesystem::path ConfigFolder();
    // $XDG_DATA_HOME/fourfold, else ~/.local/share/fourfold (screenshots live here).
    static std::filesystem::path DataFolder();
};
