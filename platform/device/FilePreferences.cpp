#include "platform/device/FilePreferences.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/device/AtomicFile.h"
#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace {
// A preferences file holds a handful of short values; anything far larger is not ours.
constexpr std::uintmax_t maxFileBytes = 16u << 20;
}  // namespace

FilePreferences::FilePreferences(std::filesystem::path path) : _path(std::move(path)) {
    Load();
}

std::filesystem::path FilePreferences::DefaultPath() {
    return Paths::ConfigFolder() / "preferences.json";
}

std::filesystem::path FilePreferences::CorruptPath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    return aside;
}

bool FilePreferences::Save() {
    // Owner-only: the preferences are the player's own (names, friends, what it chose).
    return AtomicFile::Write(_path, ToJson().dump(1), AtomicFile::Access::OwnerOnly);
}

void FilePreferences::Load() {
    std::error_code error;
    // A temporary file left by a write that never finished holds nothing we trust.
    std::filesystem::remove(AtomicFile::TemporaryPath(_path), error);
    // No file is the normal first run, so nothing is logged.
    if (!std::filesystem::exists(_path, error)) {
        return;
    }
    std::uintmax_t size = std::filesystem::file_size(_path, error);
    // The size is checked before reading, so a huge file is never pulled into memory; the limit is
    // 16 * 1048576 = 16777216 bytes.
    if (error || size > maxFileBytes) {
        SetAside(error ? error.message() : "the file is far too large");
        return;
    }
    std::ifstream file(_path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        SetAside("the file could not be read");
        return;
    }
    // With exceptions turned off, bad input gives a discarded value; an empty file ends up here as
    // invalid JSON.
    nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        SetAside(values.is_discarded() ? "it is not valid JSON" : "it is not a JSON object");
        return;
    }
    FromJson(values, "\"" + _path.string() + "\"");
}

void FilePreferences::SetAside(std::string_view reason) {
    std::error_code error;
    std::filesystem::path aside = CorruptPath(_path);
    std::filesystem::rename(_path, aside, error);
    if (error) {
        Log::Error(
            "Preferences file \"{}\" is unusable ({}) and could not be moved aside ({}); "
            "starting with empty preferences. Fix or delete the file.",
            _path.string(), reason, error.message());
        return;
    }
    Log::Error(
        "Preferences file \"{}\" is unusable ({}); it was moved to \"{}\" and the game "
        "starts with empty preferences. Delete that copy once it is no longer needed.",
        _path.string(), reason, aside.string());
    // The file holds the defaults again at once, so the next start reads it without a word.
    Save();
}
