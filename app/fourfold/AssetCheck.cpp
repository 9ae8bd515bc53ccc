/*
 * Checks an asset folder in three passes that share one set of printed lines. Run first builds the
 * scenes and templates one by one through CheckOne, then loads physics.json, then gathers the
 * localisation keys in use and looks each one up in every language table. CheckOne hands its
 * errors back as values, while the physics and localisation code report through the log, so
 * LoggedErrors turns their log lines into the same kind of list. The size of the shared set is
 * both the error count in the summary and what decides between exit codes 0 and 1.
 */
#include "app/fourfold/AssetCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "lobby/CurrentRoomMenu.h"
#include "lobby/GameConnectionMenuController.h"
#include "lobby/HiPlayerText.h"
#include "lobby/PopupMessageController.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/services/Localisation.h"

namespace {

// Builds one file into a fresh app whose scene is left loading, so no component wakes; returns
// the errors found.
std::vector<LoadError> CheckOne(const std::string& root,
                                const std::function<void(SceneLoader&, Scene&)>& load) {
    // A new app for each file keeps one file's objects and errors out of the next one's result.
    App app(App::Options{"check-assets", 1});
    App::Scope scope(app);
    SceneLoader& loader = SceneLoader::Install(app, root);
    loader.SetLogErrors(false);
    app.GetScene().BeginLoading("check-assets");
    load(loader, app.GetScene());
    // The return type is a value, so the caller's list is complete before `app`, and the loader
    // installed in it, are destroyed.
    return loader.Errors();
}

// The localisation keys that components read in code rather than from their fields, by the
// component's type name.
std::map<std::string, std::vector<std::string>> CodeKeys() {
    std::vector<std::string> popup;
    // Popup types are walked upwards from 1 until KeyOf gives an empty key. If types 1 to 5 had
    // keys and 6 had none, five keys would be collected and a type 7 would not be reached, so the
    // numbering must have no gaps.
    for (int32_t type = 1;; ++type) {
        const std::string_view key =
            PopupMessageController::KeyOf(static_cast<PopupMessageType>(type));
        if (key.empty()) {
            break;
        }
        popup.emplace_back(key);
    }
    using Menu = GameConnectionMenuController;
    return {
        {"GameConnectionMenuController",
         {Menu::CreateButtonLocalizationKey, Menu::ConnectButtonLocalizationKey,
          Menu::RandomButtonLocalizationKey, Menu::BotButtonLocalizationKey}},
        {"PopupMessageController", popup},
        {"HiPlayerText", {HiPlayerText::GreetingKey}},
        {"CurrentRoomMenu", {CurrentRoomMenu::ReadyKey, CurrentRoomMenu::CancelKey}},
    };
}

// Adds to `keys` (key -> the file that first uses it) every key that `json` uses: the "_key"
// field of a localised label, and the code's keys of each component type it names (in a
// component's "type" or as an override's name).
void CollectKeys(const nlohmann::json& json, const std::string& file,
                 const std::map<std::string, std::vector<std::string>>& codeKeys,
                 std::map<std::string, std::string>& keys) {
    if (json.is_array()) {
        for (const nlohmann::json& item : json) {
            CollectKeys(item, file, codeKeys, keys);
        }
        return;
    }
    if (!json.is_object()) {
        return;
    }
    // emplace leaves an existing entry alone, which is what keeps the first file as the one named
    // for a key. A name that is no component type in the map adds nothing.
    auto useType = [&](const std::string& type) {
        if (auto it = codeKeys.find(type); it != codeKeys.end()) {
            for (const std::string& key : it->second) {
                keys.emplace(key, file);
            }
        }
    };
    // For {"type": "HiPlayerText", "_key": "x"} this adds both HiPlayerText::GreetingKey and "x".
    // Any other field name is tried as a component type, since overrides carry the type as their
    // name.
    for (const auto& [name, value] : json.items()) {
        if (name == "_key" && value.is_string()) {
            keys.emplace(value.get<std::string>(), file);
        } else if (name == "type" && value.is_string()) {
            useType(value.get<std::string>());
        } else {
            useType(name);
        }
        // Descends whatever the name was, so labels and components nested at any depth are found;
        // strings, numbers and nulls end the recursion at the object test above.
        CollectKeys(value, file, codeKeys, keys);
    }
}

// The error lines that `work` writes to the log.
std::vector<std::string> LoggedErrors(const std::function<void()>& work) {
    std::vector<std::string> errors;
    // The capture lives until this function returns, so `work` must do all its logging before it
    // returns. Messages of other levels are left out of the result.
    Log::Capture capture([&](std::string_view level, std::string_view message) {
        if (level == "error") {
            errors.emplace_back(message);
        }
    });
    work();
    return errors;
}

// The languages of the localisation folder (its *.json files), sorted.
std::vector<std::string> Languages(const std::filesystem::path& folder) {
    std::vector<std::string> languages;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields no entries instead of throwing. The
    // list is then empty, and Run reports the missing English table.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            languages.push_back(entry.path().stem().string());
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

// "1 scene", "2 scenes".
std::string Count(size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

// Component types must be registered before this is called, because Run does not register them
// itself.
int AssetCheck::Run(const std::string& assetRoot, std::ostream& out) {
    std::error_code ec;
    // The error code overload makes a missing or unreadable path count as "not a directory" rather
    // than throw.
    if (!std::filesystem::is_directory(assetRoot + "/scenes", ec)) {
        out << "No scenes folder in \"" << assetRoot
            << "\"; pass --assets DIR or set FOURFOLD_ASSETS to the game's assets folder\n";
        return 2;
    }
    AssetDatabase assets(assetRoot);
    // A template's errors show again in every file that includes it; each is printed once.
    std::set<std::string> printed;
    // insert(...).second is true just for a line not seen before. A template error that comes up
    // in three scenes is therefore printed once and counts as one error.
    auto report = [&](const std::vector<LoadError>& errors) {
        for (const LoadError& error : errors) {
            std::string line = error.ToString();
            if (printed.insert(line).second) {
                out << line << "\n";
            }
        }
    };
    std::vector<std::string> scenes = assets.SceneNames();
    std::vector<std::string> templates = assets.TemplateNames();
    for (const std::string& name : scenes) {
        report(CheckOne(assetRoot, [&](SceneLoader& l, Scene& s) { l.LoadScene(name, s); }));
    }
    for (const std::string& name : templates) {
        report(CheckOne(assetRoot, [&](SceneLoader& l, Scene& s) { l.LoadTemplate(name, s); }));
    }
    auto reportLines = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (printed.insert(line).second) {
                out << line << "\n";
            }
        }
    };
    // The loaded settings are dropped; what matters here is what LoadFile logs as errors.
    reportLines(LoggedErrors([&] { PhysicsSettings::LoadFile(assetRoot + "/physics.json"); }));

    // Every key that a scene or template uses has text in every language.
    const auto codeKeys = CodeKeys();
    // Scenes are read before templates, so a key used by both is reported with the scene's name.
    std::map<std::string, std::string> keys;
    for (const auto& [folder, names] : {std::pair{"scenes", &scenes}, {"templates", &templates}}) {
        for (const std::string& name : *names) {
            const std::string file = std::string(folder) + "/" + name + ".json";
            std::string error;
            // A file that does not load gives no keys and its `error` text is not printed here;
            // the passes above have already tried to load the same names.
            if (const nlohmann::json* json = assets.Load(assetRoot + "/" + file, error)) {
                CollectKeys(*json, file, codeKeys, keys);
            }
        }
    }
    const std::filesystem::path tables = std::filesystem::path(assetRoot) / "localisation";
    std::vector<std::string> languages = Languages(tables);
    // The other languages are still checked when the fallback table is missing.
    if (std::find(languages.begin(), languages.end(), Localisation::FallbackLanguage) ==
        languages.end()) {
        reportLines({(tables / "en.json").string() +
                     ": missing; English is the table every other language falls back to"});
    }
    for (const std::string& language : languages) {
        // The table is built inside the lambda so that errors logged by its constructor are
        // captured as well, and it sits in an optional out here because the key check below still
        // needs it.
        std::optional<Localisation> table;
        bool loaded = false;
        reportLines(LoggedErrors([&] {
            table.emplace(tables);
            loaded = table->SetLanguage(language);
        }));
        // `loaded` stays false when SetLanguage fails, which spares a broken table one "no text"
        // line for every key. A key absent from two languages gives two lines, as each names its
        // own table.
        for (const auto& [key, file] : keys) {
            if (loaded && !table->HasInLanguage(key)) {
                reportLines({(tables / (language + ".json")).string() + ": no text for \"" + key +
                             "\", which " + file + " uses"});
            }
        }
    }
    // With two distinct error lines and one scene this begins "2 errors in 1 scene, "; with none
    // it begins "Assets OK: ".
    out << (printed.empty() ? "Assets OK: " : Count(printed.size(), "error") + " in ")
        << Count(scenes.size(), "scene") << ", " << Count(templates.size(), "template") << ", "
        << Count(languages.size(), "language") << " and physics.json in " << assetRoot << "\n";
    return printed.empty() ? 0 : 1;
}
