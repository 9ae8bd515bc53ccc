#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The data files under one asset root: scenes/<Name>.json and templates/<name>.json. Each file
// is read and parsed once; later loads are served from memory. Names come from data and from
// the network, so a name that could leave its folder is refused.
class AssetDatabase {
public:
    explicit AssetDatabase(std::string root);

    // The asset root of this process: $FOURFOLD_ASSETS, else an `assets` folder (one holding
    // `scenes/`) beside the executable or in one of its parents, else the installed layout
    // `<executable's folder>/../share/fourfold`, else "./assets".
    static std::string FindRoot();
    // The same search for a given value of $FOURFOLD_ASSETS (nullptr: unset) and executable.
    static std::string FindRoot(const char* environment, const std::filesystem::path& executable);
    // Whether `name` may name a scene or template: letters, digits, '_', '-', '.', ' ', not
    // starting with '.', at most 128 characters.
    static bool ValidName(std::string_view name);

    const std::string& Root() const { return _root; }
    // The file of scene `name` ("<root>/scenes/<name>.json").
    std::string ScenePath(std::string_view name) const;
    // The file of template `name` ("<root>/templates/<name>.json").
    std::string TemplatePath(std::string_view name) const;
    // Whether a valid name has a template file.
    bool TemplateExists(std::string_view name) const;
    // The names of the scene files, sorted.
    std::vector<std::string> SceneNames() const;
    // The names of the template files, sorted.
    std::vector<std::string> TemplateNames() const;

    // The parsed JSON of the file at `path`, or nullptr with the reason in `error` (missing,
    // too large, or a syntax error with its line and column). Comments are allowed.
    const nlohmann::json* Load(const std::string& path, std::string& error);

private:
    std::vector<std::string> NamesIn(const std::string& folder) const;

    struct Entry {
        nlohmann::json Json;
        std::string Error;
    };
    std::string _root;
    std::unordered_map<std::string, Entry> _cache;  // node-based: returned pointers stay valid
};
