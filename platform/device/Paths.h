#pragma once

#include <filesystem>

// Where the game finds its read-only assets and keeps its own files on this machine.
class Paths {
public:
    // The asset root, found as AssetDatabase::FindRoot() does.
    static std::filesystem::path AssetsFolder();
    // $XDG_CONFIG_HOME/fourfold, else ~/.config/fourfold (preferences live here).
    static std::filesystem::path ConfigFolder();
    // $XDG_DATA_HOME/fourfold, else ~/.local/share/fourfold (screenshots live here).
    static std::filesystem::path DataFolder();
};
