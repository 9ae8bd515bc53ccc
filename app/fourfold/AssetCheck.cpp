/*
 * Checks a folder's scenes first and then its templates, building each in its own app so that
 * nothing loaded for one file carries over to the next. The errors from each build pass through
 * one shared set of printed lines, which also decides the summary and the exit code.
 */
#include "app/fourfold/AssetCheck.h"

#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "platform/engine/App.h"
#include "platform/engine/SceneLoader.h"

namespace {

// Builds one file into a fresh app whose scene is left loading, so no component wakes; returns
// the errors found.
std::vector<LoadError> CheckOne(const std::string& root,
                                const std::function<void(SceneLoader&, Scene&)>& load) {
    App app(App::Options{"check-assets", 1});
    App::Scope scope(app);
    SceneLoader& loader = SceneLoader::Install(app, root);
    loader.SetLogErrors(false);
    app.GetScene().BeginLoading("check-assets");
    load(loader, app.GetScene());
    // Returned by value, so the errors outlive the app, which is destroyed on return.
    return loader.Errors();
}

// "1 scene", "2 scenes".
std::string Count(size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

int AssetCheck::Run(const std::string& assetRoot, std::ostream& out) {
    std::error_code ec;
    // With an error code passed in, a missing or unreadable path gives false here instead of
    // throwing.
    if (!std::filesystem::is_directory(assetRoot + "/scenes", ec)) {
        out << "No scenes folder in \"" << assetRoot
            << "\"; pass --assets DIR or set FOURFOLD_ASSETS to the game's assets folder\n";
        return 2;
    }
    AssetDatabase assets(assetRoot);
    // A template's errors show again in every file that includes it; each is printed once.
    std::set<std::string> printed;
    auto report = [&](const std::vector<LoadError>& errors) {
        for (const LoadError& error : errors) {
            std::string line = error.ToString();
            // True only for a text not seen before: one template error met in two scenes and the
            // template itself prints once and counts as 1.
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
    // Counts distinct lines, not failing files: 2 errors over 1 scene and 3 templates gives "2
    // errors in 1 scene and 3 templates in" and the folder.
    out << (printed.empty() ? "Assets OK: " : Count(printed.size(), "error") + " in ")
        << Count(scenes.size(), "scene") << " and " << Count(templates.size(), "template") << " in "
        << assetRoot << "\n";
    return printed.empty() ? 0 : 1;
}
