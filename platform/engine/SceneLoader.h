#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/AssetDatabase.h"

class App;
class GameObject;
class PreparedTemplate;
class Scene;

// One problem found in scene or template data: the file, the object (its path in that file)
// and the property or "Component.field" that is wrong, with what to do about it.
struct LoadError {
    std::string File;
    std::string Object;
    std::string Field;
    std::string Message;

    // "<file>: object \"<path>\": field \"<field>\": <message>" (empty parts left out).
    std::string ToString() const;
    bool operator==(const LoadError&) const = default;
};

// Builds scenes and object templates from the JSON files of an asset root (the formats are
// described in docs/assets.md). Objects get their components from ComponentRegistry::Global()
// and their fields through Component::Fields; references are resolved once every object of
// the load exists: in a scene, paths start at a root object's name; in a template, they start
// below the template's root ("." is the root itself). Errors are collected, logged and never
// thrown; a load with any error builds nothing (its objects are destroyed before they wake).
// A template that loads without error is kept in a prepared form that later instances are
// stamped out from, the same objects in the same order (see PreparedTemplate).
class SceneLoader {
public:
    explicit SceneLoader(std::string assetRoot);
    ~SceneLoader();

    // Installs a loader of `assetRoot` on `app` (owned by the app) as its scene source and
    // template source; returns it.
    static SceneLoader& Install(App& app, std::string assetRoot);

    // Builds the objects of scene `name` into `scene`; false when the scene has errors.
    bool LoadScene(const std::string& name, Scene& scene);
    // Builds an instance of template `name` into `scene`; its root, or nullptr on errors.
    GameObject* LoadTemplate(const std::string& name, Scene& scene);

    // The errors of the last load, in the order found.
    const std::vector<LoadError>& Errors() const { return _errors; }
    // Whether errors are also written to the error log (default true).
    void SetLogErrors(bool log) { _logErrors = log; }
    AssetDatabase& Assets() { return _assets; }

private:
    void Report();

    AssetDatabase _assets;
    std::vector<LoadError> _errors;
    bool _logErrors = true;
    std::unordered_map<std::string, std::unique_ptr<PreparedTemplate>> _prepared;
};
