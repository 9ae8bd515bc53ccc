/*
 * Locates the asset folder and serves the JSON files of scenes and templates below it. FindRoot
 * chooses the folder and the constructor keeps it; the path methods then map a name to a file
 * under scenes or templates. Load parses a path on first request and answers later requests from
 * its cache. File system queries use error codes, so a missing file or folder becomes false, an
 * empty list or an error text instead of an exception.
 */
#include "platform/engine/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Data files are small; anything larger is refused before it is read.
constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{16} * 1024 * 1024;

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The message of a JSON library error without its "[json.exception...] " prefix.
std::string Plain(const std::exception& e) {
    std::string message = e.what();
    size_t end = message.find("] ");
    return message.rfind("[json.exception", 0) == 0 && end != std::string::npos
               ? message.substr(end + 2)
               : message;
}

}  // namespace

AssetDatabase::AssetDatabase(std::string root) : _root(std::move(root)) {}

std::string AssetDatabase::FindRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path makes the other overload skip its searches and
    // answer "assets", relative to the working directory.
    return FindRoot(std::getenv("FOURFOLD_ASSETS"), ec ? fs::path() : exe);
}

std::string AssetDatabase::FindRoot(const char* environment, const fs::path& executable) {
    // A non-empty environment value wins and is returned without checking that the folder exists.
    if (environment != nullptr && *environment != '\0') {
        return environment;
    }
    if (executable.empty()) {
        return "assets";
    }
    // Walks up from the executable: for /work/build/game it tries /work/build/assets, then
    // /work/assets, then /assets. Requiring a scenes folder inside keeps an unrelated folder named
    // assets from matching.
    for (fs::path dir = executable.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (IsDirectory(dir / "assets" / "scenes")) {
            return (dir / "assets").string();
        }
        // The parent of the root path is the root itself, so without this the walk would never
        // end.
        if (dir == dir.root_path()) {
            break;
        }
    }
    // The installed layout: <prefix>/bin/fourfold beside <prefix>/share/fourfold.
    const fs::path installed = executable.parent_path().parent_path() / "share" / "fourfold";
    if (IsDirectory(installed / "scenes")) {
        return installed.lexically_normal().string();
    }
    return "assets";
}

// With no slash allowed and no leading dot, an accepted name stays a single file name inside its
// folder. Explicit ranges keep the test independent of the locale.
bool AssetDatabase::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

// Joins the name as given; callers check it with ValidName first, as TemplateExists does.
std::string AssetDatabase::ScenePath(std::string_view name) const {
    return _root + "/scenes/" + std::string(name) + ".json";
}

std::string AssetDatabase::TemplatePath(std::string_view name) const {
    return _root + "/templates/" + std::string(name) + ".json";
}

bool AssetDatabase::TemplateExists(std::string_view name) const {
    std::error_code ec;
    return ValidName(name) && fs::is_regular_file(TemplatePath(name), ec);
}

std::vector<std::string> AssetDatabase::SceneNames() const {
    return NamesIn(_root + "/scenes");
}

std::vector<std::string> AssetDatabase::TemplateNames() const {
    return NamesIn(_root + "/templates");
}

std::vector<std::string> AssetDatabase::NamesIn(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    // An unreadable folder sets the error code and ends the loop, leaving the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() == ".json" && it->is_regular_file(ec)) {
            // Only the last extension is removed: "level.1.json" is listed as "level.1".
            names.push_back(path.stem().string());
        }
    }
    // Directory order is unspecified, so sorting gives the same list on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

const nlohmann::json* AssetDatabase::Load(const std::string& path, std::string& error) {
    // Failures are cached like successes: a file repaired after a failed load keeps reporting its
    // old error from this database.
    auto [it, inserted] = _cache.try_emplace(path);
    Entry& entry = it->second;
    if (inserted) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        if (ec || !in) {
            entry.Error = "cannot read the file; check that it exists and is readable";
        } else if (size > MaxFileBytes) {
            entry.Error = "the file is larger than 16 MiB; split it or remove unused data";
        } else {
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            try {
                // The last two arguments make syntax errors throw and let the files contain
                // comments.
                entry.Json = nlohmann::json::parse(text, nullptr, true, true);
            } catch (const nlohmann::json::exception& e) {
                entry.Error = Plain(e) + "; fix the JSON syntax there";
            }
        }
    }
    // Assigned on success too, which clears any text left from an earlier call.
    error = entry.Error;
    return entry.Error.empty() ? &entry.Json : nullptr;
}
