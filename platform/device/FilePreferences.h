#pragma once

#include <filesystem>

#include "platform/device/MemoryPreferences.h"

// Preferences kept in a JSON file (one object of keys to integers and strings). Every change is
// written through at once and atomically (AtomicFile), so a crash keeps either the old or the
// new content. A file that cannot be read or parsed (an empty one too) is logged once, moved
// aside to "<path>.corrupt" so that nothing overwrites it silently, and rewritten empty: the
// store starts with the defaults.
class FilePreferences : public MemoryPreferences {
public:
    // Loads `path` (a missing file is an empty store).
    explicit FilePreferences(std::filesystem::path path = DefaultPath());

    // Writes every value to the file; false (logged) when the write failed.
    bool Save() override;
    const std::filesystem::path& Path() const { return _path; }

    // <config folder>/preferences.json (see Paths::ConfigFolder).
    static std::filesystem::path DefaultPath();
    // Where an unreadable file is moved aside.
    static std::filesystem::path CorruptPath(const std::filesystem::path& path);

protected:
    void Changed() override { Save(); }

private:
    void Load();
    void SetAside(std::string_view reason);

    std::filesystem::path _path;
};
