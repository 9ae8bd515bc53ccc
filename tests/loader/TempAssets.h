/*
 * Writes test assets to a new folder on disk, so that a loader can read them as it would real
 * ones.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// An asset folder in the temporary directory holding the given files (relative path to text),
// removed again with the object.
class TempAssets {
public:
    explicit TempAssets(const std::map<std::string, std::string>& files) {
        // The process id separates test programs that run at once, the counter the folders within
        // one.
        static int counter = 0;
        _root = std::filesystem::temp_directory_path() /
                ("fourfold-loader-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_root / "scenes");
        std::filesystem::create_directories(_root / "templates");
        for (const auto& [path, text] : files) {
            Write(path, text);
        }
    }
    ~TempAssets() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would delete the folder while the other still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(_root / path, std::ios::binary) << text;
    }
    std::string Root() const { return _root.string(); }

private:
    std::filesystem::path _root;
};
