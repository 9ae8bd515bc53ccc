/*
 * Turns JSON scene and template files into live objects in a Scene, or into a list of errors with
 * nothing kept. App calls in through the two sources that Install registers, and each build from
 * JSON gets its own Builder, which recurses from BuildObject through Instance and Apply into
 * components, children and overrides. Plain values are set on the way down, while fields set from
 * data also wait in a pending list until Finish resolves references, since a reference may name an
 * object built later. Problems are collected and the walk goes on, so one load can report many of
 * them before Finish discards the result. A template build also records a PreparedTemplate, which
 * later loads of that name stamp instead of reading the JSON again.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreparedTemplate.h"
#include "platform/engine/Scene.h"

namespace {

using Json = nlohmann::json;

// Bounds that keep hostile data (deep nesting, templates that multiply each other) from
// exhausting the stack, memory or time.
constexpr int MaxDepth = 64;
// BuildObject's error texts spell out this bound and the depth bound as 20000 and 64, so change
// the texts with the numbers.
constexpr size_t MaxObjects = 20000;
// One closing entry may follow these, so the list holds at most 101 errors.
constexpr size_t MaxErrors = 100;

// Keep in step with ObjectKeys: this text tells the user what that table accepts.
constexpr std::string_view ObjectKeysHint =
    "an object takes name, tag, layer, active, position, rotation, scale, components, children";

// `path` + "/" + `name`, where either may be empty.
std::string Join(const std::string& path, std::string_view name) {
    // No stray slash appears when a part is missing: "" and "Canvas" give "Canvas", and so do
    // "Canvas" and "".
    if (path.empty() || name.empty()) {
        return path.empty() ? std::string(name) : path;
    }
    return path + "/" + std::string(name);
}

// The keys that every object node, instance and override may hold.
constexpr std::string_view ObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                           "rotation", "scale", "components", "children"};

// A linear search that takes both the built-in array ObjectKeys and the initializer_list of
// CheckKeys, since std::begin and std::end accept either.
template <class Keys>
bool Contains(const Keys& keys, std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Where a value was written: its file, and whether its paths start below a template root.
struct Origin {
    // Named in the errors about values that came from this file.
    std::string File;
    // Decides how Find reads a path: from Root when true, from the names of the load's top objects
    // when false.
    bool InTemplate = false;
    // Stays null for a scene file, and for a template until its BuildObject call returns, so it
    // can be relied on only once Finish runs.
    GameObject* Root = nullptr;  // the template instance's root, once built
};

// What an object node may hold besides the common object keys: a plain object, a template
// instance ("template", "overrides"), or the changes an override makes (component types).
enum class NodeKind { Object, Instance, Override };

// A field set from data, resolved once every object of the load exists, in the terms of the
// file that set it last.
struct PendingField {
    // Reads the JSON value into the component's field and later resolves the references in it.
    FieldVisitor::Access Access;
    // Points into Builder::_origins, whose elements do not move as more are added.
    const Origin* From = nullptr;
    std::string Object;
    // The label for errors, made of component type and field key, such as "Door._target".
    std::string Field;
};

// One load in progress: builds objects into the scene, collects errors, and on any error
// destroys what it built.
class Builder : public RefResolver {
public:
    // `recipe`, when given, records the steps of a template build (see PreparedTemplate).
    Builder(AssetDatabase& assets, Scene& scene, std::vector<LoadError>& errors,
            PreparedTemplate* recipe = nullptr)
        : _assets(assets), _scene(scene), _errors(errors), _recipe(recipe) {}

    bool BuildScene(const std::string& name) {
        return Guard([&] {
            std::string file = _assets.ScenePath(name);
            // The name is checked before Load, so an invalid one never leads to a file being read;
            // its path serves only to label the error.
            if (!AssetDatabase::ValidName(name)) {
                Error(file, "", "", "\"" + name + "\" is not a valid scene name");
                return false;
            }
            const Origin& origin = _origins.emplace_back(Origin{file, false, nullptr});
            const Json* json = Load(file);
            if (json == nullptr) {
                return false;
            }
            // find is called only when the file holds a JSON object; anything else takes the end
            // iterator and is turned down by the test below.
            auto objects = json->is_object() ? json->find("objects") : json->end();
            if (!json->is_object() || objects == json->end() || !objects->is_array()) {
                Error(file, "", "objects",
                      "a scene file holds {\"objects\": [ ... ]}, got " + fields::Describe(*json));
                return false;
            }
            // An unknown key does not stop the walk, but the error it leaves makes Finish fail the
            // load.
            CheckKeys(*json, {"objects"}, file, "", "a scene file takes only \"objects\"");
            for (const Json& node : *objects) {
                // The result can be ignored: a node that fails has already added its error, and
                // the nodes after it are still checked.
                BuildObject(node, nullptr, origin, "", 0, "GameObject");
            }
            return Finish();
        });
    }

    GameObject* BuildTemplate(const std::string& name) {
        return Guard([&]() -> GameObject* {
            // No Origin is added here because Instance adds one for each template it opens. The
            // file passed in is only named if the template itself is missing or invalid.
            GameObject* root = Instance(name, nullptr, _assets.TemplatePath(name), "", 0);
            return Finish() ? root : nullptr;
        });
    }

    // Valid only during Finish, which points _resolving at the origin of the field before calling
    // Resolve; until then the pointer is null.
    GameObject* FindObject(std::string_view path) override { return Find(*_resolving, path); }
    bool TemplateExists(std::string_view name) override { return _assets.TemplateExists(name); }

private:
    // Runs a build step; an unexpected exception becomes an error instead of leaving the load.
    template <class F>
    auto Guard(F build) -> decltype(build()) {
        try {
            return build();
        } catch (const std::exception& e) {
            Error("", "", "", std::string("unexpected failure while loading: ") + e.what());
            Discard();
            // An empty value is false for a scene and nullptr for a template, the same results as
            // an ordinary failure.
            return {};
        }
    }

    void Error(std::string file, std::string object, std::string field, std::string message) {
        // Past the limit the closing entry is already in the list, so everything further is
        // dropped.
        if (_errors.size() > MaxErrors) {
            return;
        }
        if (_errors.size() == MaxErrors) {
            _errors.push_back({file, "", "", "more errors follow; fix the ones above first"});
            return;
        }
        LoadError error{std::move(file), std::move(object), std::move(field), std::move(message)};
        // Paths inside a template start at its own root, so a faulty template used ten times
        // yields the same error ten times; it is listed once.
        if (std::find(_errors.begin(), _errors.end(), error) == _errors.end()) {
            _errors.push_back(std::move(error));
        }
    }

    const Json* Load(const std::string& file) {
        std::string reason;
        // Null means failure, with the cause in `reason`; callers only need to stop, as the error
        // is added here.
        const Json* json = _assets.Load(file, reason);
        if (json == nullptr) {
            Error(file, "", "", reason);
        }
        return json;
    }

    void CheckKeys(const Json& node, std::initializer_list<std::string_view> known,
                   const std::string& file, const std::string& path, std::string_view hint) {
        for (const auto& [key, value] : node.items()) {
            if (!Contains(known, key)) {
                Error(file, path, key, "unknown key; " + std::string(hint));
            }
        }
    }

    GameObject* Create(const std::string& name, Transform* parent) {
        GameObject& object = _scene.CreateObject(name, parent);
        // Counts across the whole load, nested templates included, so templates that multiply each
        // other still meet the bound.
        ++_objectCount;
        // Recorded before any property or component, because the later recipe steps refer to this
        // object.
        if (_recipe != nullptr) {
            _recipe->Created(object, parent != nullptr ? &parent->GetGameObject() : nullptr);
        }
        // Only parentless objects are listed: Discard reaches the rest through them, and scene
        // paths start at their names.
        if (parent == nullptr) {
            _roots.push_back(&object);
        }
        return &object;
    }

    GameObject* BuildObject(const Json& node, Transform* parent, const Origin& origin,
                            const std::string& parentPath, int depth, std::string name) {
        // Once the object bound is hit, the remaining nodes return here without adding an error
        // each.
        if (_tooMany) {
            return nullptr;
        }
        // Tested before creation, so the 20000th object is still built and the next one is
        // refused.
        if (_objectCount >= MaxObjects) {
            _tooMany = true;
            Error(origin.File, parentPath, "",
                  "more than 20000 objects in one load; check for templates that include "
                  "each other many times over");
            return nullptr;
        }
        // Both children and nested templates add to the depth, so this bounds the recursion
        // whichever way the data nests. Depth 64 is still accepted.
        if (depth > MaxDepth) {
            Error(origin.File, parentPath, "", "objects nest deeper than 64 levels; flatten them");
            return nullptr;
        }
        if (!node.is_object()) {
            Error(origin.File, parentPath, "",
                  "expected an object {\"name\": ...}, got " + fields::Describe(node));
            return nullptr;
        }
        auto named = node.find("name");
        // The name comes from "name", else from "template", else from the caller's default. A
        // "name" that is not a string falls through here and is reported by Apply once the object
        // exists.
        bool hasName = named != node.end() && named->is_string();
        auto templateName = node.find("template");
        if (hasName) {
            name = named->get<std::string>();
        } else if (templateName != node.end() && templateName->is_string()) {
            name = templateName->get<std::string>();
        }
        std::string path = Join(parentPath, name);
        if (templateName == node.end()) {
            GameObject* object = Create(name, parent);
            Apply(node, *object, origin, path, depth, NodeKind::Object);
            return object;
        }
        if (!templateName->is_string()) {
            Error(origin.File, path, "template",
                  "expected a template name, got " + fields::Describe(*templateName));
            return nullptr;
        }
        // The template is built in full before this node's own keys are applied, so values written
        // on the instance replace those from the template.
        GameObject* root =
            Instance(templateName->get<std::string>(), parent, origin.File, path, depth);
        if (root != nullptr) {
            // Without a name of its own, the instance is called in errors what its root ended up
            // being called: a template "Enemy" whose root is named "Boss", placed under "Wave", is
            // reported as "Wave/Boss" and not "Wave/Enemy".
            Apply(node, *root, origin, hasName ? path : Join(parentPath, root->Name()), depth,
                  NodeKind::Instance);
        }
        return root;
    }

    // Builds the root object of template `name` (and everything below it) under `parent`;
    // errors about the name itself are told in `file` at `path`.
    GameObject* Instance(const std::string& name, Transform* parent, const std::string& file,
                         const std::string& path, int depth) {
        // The order matters: TemplateExists is asked only about names that passed ValidName.
        if (!AssetDatabase::ValidName(name) || !_assets.TemplateExists(name)) {
            Error(file, path, "template",
                  "no template named \"" + name + "\"; add " + _assets.TemplatePath(name) +
                      " or fix the name");
            return nullptr;
        }
        // _templates holds only the templates still being built, so using one twice side by side
        // is fine, while A holding B holding A is reported as "A -> B -> A".
        if (std::find(_templates.begin(), _templates.end(), name) != _templates.end()) {
            std::string cycle;
            for (const std::string& t : _templates) {
                cycle += t + " -> ";
            }
            Error(file, path, "template",
                  "template cycle " + cycle + name + "; a template cannot contain itself");
            return nullptr;
        }
        std::string templateFile = _assets.TemplatePath(name);
        const Json* json = Load(templateFile);
        if (json == nullptr) {
            return nullptr;
        }
        if (_recipe != nullptr) {
            // Called for the outer template and for each one nested in it, so the recipe knows
            // every template name it was built from.
            _recipe->Uses(name);
        }
        // The fresh origin and the empty path below make errors and references inside the template
        // relative to its own root, wherever the instance is placed.
        Origin& inner = _origins.emplace_back(Origin{templateFile, true, nullptr});
        _templates.push_back(name);
        // The extra level counts the template itself: an instance at depth 3 has its root at depth
        // 4 and that root's children at depth 5.
        inner.Root = BuildObject(*json, parent, inner, "", depth + 1, name);
        _templates.pop_back();
        return inner.Root;
    }

    // Sets the properties, components, children (and, for an instance, overrides) of `node`
    // on `object`.
    void Apply(const Json& node, GameObject& object, const Origin& origin, const std::string& path,
               int depth, NodeKind kind) {
        const std::string& file = origin.File;
        if (!node.is_object()) {
            Error(file, path, "", "expected an object of changes, got " + fields::Describe(node));
            return;
        }
        // Goes over keys outside the common set first. In an override these are component types,
        // so the changes reach components the object already had, not ones added by "components"
        // in the same node.
        for (const auto& [key, value] : node.items()) {
            if (Contains(ObjectKeys, key) ||
                (kind == NodeKind::Instance && (key == "template" || key == "overrides"))) {
                continue;
            }
            if (kind == NodeKind::Override) {
                OverrideComponent(object, key, value, origin, path);
            } else {
                Error(file, path, key, "unknown key; " + std::string(ObjectKeysHint));
            }
        }
        // Gives a pointer into `node`, or null when the key is absent, which leaves the object's
        // current value alone.
        auto get = [&](const char* key) {
            auto it = node.find(key);
            return it == node.end() ? nullptr : &*it;
        };
        // Call only for a key that `get` found: indexing a const JSON object with a missing key is
        // undefined.
        auto wrong = [&](const char* key, const std::string& expected) {
            Error(file, path, key, "expected " + expected + ", got " + fields::Describe(node[key]));
        };
        if (const Json* v = get("name")) {
            v->is_string() ? SetName(object, v->get<std::string>()) : wrong("name", "a string");
        }
        if (const Json* v = get("tag")) {
            v->is_string() ? SetTag(object, v->get<std::string>()) : wrong("tag", "a string");
        }
        if (const Json* v = get("layer")) {
            // The range is tested on the 64-bit value before narrowing to int; otherwise
            // 4294967301 could wrap to 5 and pass as a layer.
            if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= 31) {
                SetLayer(object, static_cast<int>(v->get<int64_t>()));
            } else {
                // A number is printed as written, so 40 or 2.5 shows up in the message itself.
                Error(file, path, "layer",
                      "a layer is an integer 0..31, got " +
                          (v->is_number() ? v->dump() : fields::Describe(*v)));
            }
        }
        if (const Json* v = get("active")) {
            v->is_boolean() ? SetActive(object, v->get<bool>()) : wrong("active", "a boolean");
        }
        Transform& transform = object.GetTransform();
        if (const Json* v = get("position")) {
            Vector3 position;
            if (auto error = fields::Read(*v, position)) {
                Error(file, path, "position", *error);
            } else {
                transform.SetLocalPosition(position);
                if (_recipe != nullptr) {
                    _recipe->Placed(object, position);
                }
            }
        }
        if (const Json* v = get("rotation")) {
            v->is_number() ? SetRotation(object, v->get<float>())
                           : wrong("rotation", "a number of degrees");
        }
        if (const Json* v = get("scale")) {
            // Starts at one so that any part Read might leave unset would not flatten the object
            // to zero.
            Vector3 scale = Vector3::One();
            if (auto error = fields::Read(*v, scale)) {
                Error(file, path, "scale", *error);
            } else {
                transform.SetLocalScale(scale);
                if (_recipe != nullptr) {
                    _recipe->Scaled(object, scale);
                }
            }
        }
        if (const Json* v = get("components")) {
            if (!v->is_array()) {
                wrong("components", "a list of {\"type\": ...}");
            } else {
                for (const Json& item : *v) {
                    AddComponent(object, item, origin, path);
                }
            }
        }
        if (const Json* v = get("children")) {
            if (!v->is_array()) {
                wrong("children", "a list of objects");
            } else {
                for (const Json& child : *v) {
                    // Children take this node's origin and path, so on an instance they are
                    // resolved and reported in the terms of the file that holds the instance, not
                    // of the template.
                    BuildObject(child, &transform, origin, path, depth + 1, "GameObject");
                }
            }
        }
        // Comes last so that override paths can also reach objects this node added under
        // "children". On other kinds of node the key was already reported by the loop above.
        if (const Json* v = get("overrides"); v != nullptr && kind == NodeKind::Instance) {
            ApplyOverrides(*v, object, origin, path, depth);
        }
    }

    void ApplyOverrides(const Json& overrides, GameObject& root, const Origin& origin,
                        const std::string& path, int depth) {
        if (!overrides.is_object()) {
            Error(origin.File, path, "overrides",
                  "expected {\"Child/Path\": {changes}}, got " + fields::Describe(overrides));
            return;
        }
        // Targets are found first, so that an override renaming an object does not hide the
        // objects below it from the other overrides.
        std::vector<std::pair<GameObject*, std::pair<std::string, const Json*>>> targets;
        for (const auto& [key, value] : overrides.items()) {
            // Searches below the root only; the instance's root is changed through the keys of the
            // instance node itself.
            Transform* target = root.GetTransform().Find(key);
            if (target == nullptr) {
                Error(origin.File, path, "overrides",
                      "no object \"" + key +
                          "\" inside this instance; override paths start below its root");
                continue;
            }
            // Example: if one override renames "Panel" to "Menu" and another targets
            // "Panel/Title", both are found here under the old name. The JSON is not changed in
            // between, so pointers to its values stay valid.
            targets.push_back({&target->GetGameObject(), {key, &value}});
        }
        for (const auto& [target, change] : targets) {
            // Keeps the origin of the file that holds the override, so references in it follow
            // that file's rules. For an instance at "Hud" and the key "Panel/Title", errors name
            // "Hud/Panel/Title".
            Apply(*change.second, *target, origin, Join(path, change.first), depth + 1,
                  NodeKind::Override);
        }
    }

    void AddComponent(GameObject& object, const Json& item, const Origin& origin,
                      const std::string& path) {
        auto type = item.is_object() ? item.find("type") : item.end();
        if (!item.is_object() || type == item.end() || !type->is_string()) {
            Error(origin.File, path, "components",
                  "each component is {\"type\": \"Name\", \"enabled\": true, \"fields\": {}}, "
                  "got " +
                      fields::Describe(item));
            return;
        }
        std::string name = type->get<std::string>();
        CheckKeys(item, {"type", "enabled", "fields"}, origin.File, path,
                  "a component takes type, enabled, fields");
        const ComponentRegistry::Factory* make = ComponentRegistry::Global().FactoryOf(name);
        if (make == nullptr) {
            Error(origin.File, path, name, UnknownType(name));
            return;
        }
        // The surrounding batch keeps the component from waking here, which leaves time to set its
        // fields and resolve its references first.
        Component& component = object.AddComponent((*make)());
        // Must come before SetEnabled and ReadFields, whose recorded steps refer to this
        // component.
        if (_recipe != nullptr) {
            _recipe->Added(object, component, *make);
        }
        if (auto it = item.find("enabled"); it != item.end()) {
            SetEnabled(component, *it, origin, path, name);
        }
        if (auto it = item.find("fields"); it != item.end()) {
            ReadFields(component, name, *it, origin, path, false);
        }
    }

    void OverrideComponent(GameObject& object, const std::string& type, const Json& changes,
                           const Origin& origin, const std::string& path) {
        const ComponentRegistry& registry = ComponentRegistry::Global();
        Component* component = nullptr;
        for (const auto& c : object.Components()) {
            // Takes the first component of that type, so with two of the same type on an object an
            // override reaches only the first.
            if (registry.NameOf(*c) == type) {
                component = c.get();
                break;
            }
        }
        if (component == nullptr) {
            // A registered type that is absent from this object gets a different hint from a type
            // nobody registered.
            Error(origin.File, path, type,
                  registry.Contains(type)
                      ? "the object has no " + type + " to override; add it under \"components\""
                      : UnknownType(type));
            return;
        }
        // An override writes "enabled" next to the fields, whereas a component entry keeps its
        // fields in "fields". Changes that are not a JSON object skip this step and are reported
        // by ReadFields.
        if (auto it = changes.is_object() ? changes.find("enabled") : changes.end();
            it != changes.end()) {
            SetEnabled(*component, *it, origin, path, type);
        }
        ReadFields(*component, type, changes, origin, path, true);
    }

    static std::string UnknownType(const std::string& type) {
        return "unknown component type \"" + type +
               "\"; check the spelling, or register the class in its module's registration "
               "function";
    }

    void SetEnabled(Component& component, const Json& value, const Origin& origin,
                    const std::string& path, const std::string& type) {
        if (value.is_boolean()) {
            component.SetEnabled(value.get<bool>());
            if (_recipe != nullptr) {
                _recipe->Enabled(component, value.get<bool>());
            }
        } else {
            Error(origin.File, path, type + ".enabled",
                  "expected a boolean, got " + fields::Describe(value));
        }
    }

    // Reads the fields in `values` into `component`; `skipEnabled` leaves the "enabled" key of
    // an override to the caller.
    void ReadFields(Component& component, const std::string& type, const Json& values,
                    const Origin& origin, const std::string& path, bool skipEnabled) {
        if (!values.is_object()) {
            Error(origin.File, path, type,
                  "fields are {\"_name\": value, ...}, got " + fields::Describe(values));
            return;
        }
        if (_recipe != nullptr) {
            // The Field steps recorded below carry no component, so this call has to come before
            // them to say whose fields they are.
            _recipe->BeginFields(component);
        }
        const auto visitFields = [&component](FieldVisitor& v) { component.Fields(v); };
        auto declared = fields::CollectNamed(visitFields, values);
        for (const auto& [key, value] : values.items()) {
            // SetEnabled has handled this key already; without the skip it would be looked up as a
            // field.
            if (skipEnabled && key == "enabled") {
                continue;
            }
            std::string label = type + "." + key;
            auto it = std::find_if(declared.begin(), declared.end(),
                                   [&](const auto& field) { return field.first == key; });
            if (it == declared.end()) {
                std::string names;
                // Gathers every declared field, just to list the names in the message.
                for (const auto& field : fields::Collect(visitFields)) {
                    names += (names.empty() ? "" : ", ") + field.first;
                }
                Error(origin.File, path, label,
                      "unknown field; " + type +
                          (names.empty() ? " declares no fields" : " declares " + names));
                continue;
            }
            // A value that cannot be read never enters the pending list, so Finish does not try to
            // resolve it.
            if (auto error = it->second.Read(value)) {
                Error(origin.File, path, label, *error);
                continue;
            }
            // One slot per component and field. If a template set the field in slot 4 and an
            // instance overrides it, slot 4 is found again and its entry replaced, so the
            // reference is resolved once, by the rules of the file that set it last.
            auto [slot, added] = _pendingIndex.try_emplace({&component, key}, _pending.size());
            if (_recipe != nullptr) {
                // Fields with references are recorded with their slot number, which Finish uses to
                // add the starting root; others get -1. This must run before the access is moved
                // away below.
                _recipe->Field(key, value,
                               it->second.HoldsReferences() ? static_cast<int>(slot->second) : -1);
            }
            // Each declared field meets at most one key: its access can move into the list.
            PendingField pending{std::move(it->second), &origin, path, std::move(label)};
            if (added) {
                // The slot number was taken from the size before this push, so the two agree only
                // if nothing else is appended in between.
                _pending.push_back(std::move(pending));
            } else {
                _pending[slot->second] = std::move(pending);
            }
        }
    }

    GameObject* Find(const Origin& origin, std::string_view path) {
        // Inside a template the search never leaves the instance: a path starts below its root, or
        // is "." for the root itself.
        if (origin.InTemplate) {
            if (origin.Root == nullptr) {
                return nullptr;
            }
            Transform* found =
                path == "." ? &origin.Root->GetTransform() : origin.Root->GetTransform().Find(path);
            return found != nullptr ? &found->GetGameObject() : nullptr;
        }
        // For "Canvas/Results/Row" the root name is "Canvas" and the rest is "Results/Row". With
        // no slash the root itself is meant.
        size_t slash = path.find('/');
        // Only top objects of this load are searched, in creation order. When several share a
        // name, each is tried until one contains the rest of the path.
        for (GameObject* root : _roots) {
            if (root->Name() != path.substr(0, slash)) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root;
            }
            if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                return &found->GetGameObject();
            }
        }
        return nullptr;
    }

    // Resolves every reference set from data; on any error destroys what was built.
    bool Finish() {
        // Runs even when the build already has errors, so broken references are reported in the
        // same go.
        for (const PendingField& pending : _pending) {
            _resolving = pending.From;
            if (auto error = pending.Access.Resolve(*this)) {
                Error(pending.From->File, pending.Object, pending.Field,
                      *error + (pending.From->InTemplate
                                    ? "; paths in a template start below its root (\".\" is "
                                      "the root)"
                                    : "; paths in a scene start at a root object's name"));
            }
        }
        // The list is shared with SceneLoader, which empties it before each load; a leftover entry
        // would fail this one.
        if (!_errors.empty()) {
            Discard();
            return false;
        }
        if (_recipe != nullptr) {
            for (size_t slot = 0; slot < _pending.size(); ++slot) {
                const PendingField& pending = _pending[slot];
                // Done here and not while reading, because an override may since have replaced the
                // slot's entry and with it the root its path starts from.
                if (pending.Access.HoldsReferences() && pending.From->Root != nullptr) {
                    _recipe->Reference(static_cast<int>(slot), *pending.From->Root);
                }
            }
        }
        return true;
    }

    // Object properties set from data, recorded with the recipe.
    void SetName(GameObject& object, std::string name) {
        // Recorded first, since the move below takes the string's contents.
        if (_recipe != nullptr) {
            _recipe->Named(object, name);
        }
        object.SetName(std::move(name));
    }
    void SetTag(GameObject& object, std::string tag) {
        if (_recipe != nullptr) {
            _recipe->Tagged(object, tag);
        }
        object.SetTag(std::move(tag));
    }
    void SetLayer(GameObject& object, int layer) {
        object.SetLayer(layer);
        if (_recipe != nullptr) {
            _recipe->Layered(object, layer);
        }
    }
    void SetActive(GameObject& object, bool active) {
        object.SetActive(active);
        if (_recipe != nullptr) {
            _recipe->Activated(object, active);
        }
    }
    void SetRotation(GameObject& object, float degrees) {
        object.GetTransform().SetLocalRotation(degrees);
        if (_recipe != nullptr) {
            _recipe->Rotated(object, degrees);
        }
    }

    // Destroys every object of this load before any wakes: its top objects are deactivated
    // (so nothing below them wakes at the end of the load) and destroyed with their children.
    void Discard() {
        // Relies on the caller's batch being open: EndBatch passes over inactive objects, so their
        // components never see Awake.
        for (GameObject* root : _roots) {
            root->SetActive(false);
            root->Destroy();
        }
        _roots.clear();
        _pending.clear();
    }

    AssetDatabase& _assets;
    Scene& _scene;
    std::vector<LoadError>& _errors;
    std::deque<Origin> _origins;          // stable addresses: pending fields point at them
    std::vector<std::string> _templates;  // templates being built, outermost first
    size_t _objectCount = 0;
    bool _tooMany = false;  // the object bound was hit: the rest of the load is skipped
    std::vector<GameObject*> _roots;
    // Entries are replaced in place and never removed singly, since their positions are the slot
    // numbers in the recipe.
    std::vector<PendingField> _pending;
    // Maps a component and field key to its position in _pending.
    std::map<std::pair<const Component*, std::string>, size_t> _pendingIndex;
    const Origin* _resolving = nullptr;
    // Null for scene loads, which record nothing.
    PreparedTemplate* _recipe;
};

}  // namespace

// Parts that are empty are left out, giving for example: a.json: object "Hud/Title": field
// "layer": followed by the message. An error without a file starts with "assets".
std::string LoadError::ToString() const {
    std::string out = File.empty() ? "assets" : File;
    if (!Object.empty()) {
        out += ": object \"" + Object + "\"";
    }
    if (!Field.empty()) {
        out += ": field \"" + Field + "\"";
    }
    return out + ": " + Message;
}

SceneLoader::SceneLoader(std::string assetRoot) : _assets(std::move(assetRoot)) {}

// Defined here, where PreparedTemplate is a complete type, as deleting the recipes in _prepared
// requires.
SceneLoader::~SceneLoader() = default;

SceneLoader& SceneLoader::Install(App& app, std::string assetRoot) {
    SceneLoader& loader = app.Install(std::make_unique<SceneLoader>(std::move(assetRoot)));
    // Both sources capture the loader by reference, so they must not be called once the loader
    // handed to the app is destroyed.
    app.SetSceneSource([&loader](App&, const std::string& name, Scene& scene) {
        return loader.LoadScene(name, scene);
    });
    app.SetTemplateSource([&loader](App&, const std::string& name, Scene& scene) {
        return loader.LoadTemplate(name, scene);
    });
    return loader;
}

// Opens no batch, unlike LoadTemplate: the caller must have called BeginLoading on the scene, or
// components would wake before their references are resolved.
bool SceneLoader::LoadScene(const std::string& name, Scene& scene) {
    _errors.clear();
    bool loaded = Builder(_assets, scene, _errors).BuildScene(name);
    Report();
    return loaded;
}

GameObject* SceneLoader::LoadTemplate(const std::string& name, Scene& scene) {
    _errors.clear();
    // A batch of its own (nested in the caller's, if any): components wake after every field
    // of the instance is set, whoever calls.
    scene.BeginBatch();
    GameObject* root = nullptr;
    if (auto prepared = _prepared.find(name); prepared != _prepared.end()) {
        // Stamping repeats the recorded steps with no Builder involved; null sends the call on to
        // a full build below.
        root = prepared->second->Stamp(scene, _assets);
        if (root == nullptr) {
            _prepared.erase(prepared);  // what it relied on is gone: the loader says what
        }
    }
    if (root == nullptr) {
        auto recipe = std::make_unique<PreparedTemplate>();
        root = Builder(_assets, scene, _errors, recipe.get()).BuildTemplate(name);
        if (root != nullptr) {
            // Only a successful build is kept, so a template with errors is built and reported
            // again on each call.
            _prepared.emplace(name, std::move(recipe));
        }
    }
    // Has to be reached however the build went: an unmatched BeginBatch would leave the scene
    // loading. After a failure the discarded objects are already inactive and stay asleep.
    scene.EndBatch();
    Report();
    return root;
}

// Only logs: the errors remain in _errors until the next load clears them, whether or not logging
// is on.
void SceneLoader::Report() {
    if (_logErrors) {
        for (const LoadError& error : _errors) {
            Log::Error("{}", error.ToString());
        }
    }
}
