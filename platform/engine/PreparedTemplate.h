#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Vector3.h"

class AssetDatabase;
class Component;
class GameObject;
class Scene;

// A template read once into the steps that build an instance of it, so that later instances are
// stamped out without walking its data again. The loader records the steps while it builds the
// first instance (in the order it takes them: objects, their properties, components and fields)
// and keeps the recipe only when that load had no error; stamping takes the same steps in the
// same order on new objects, so every instance is the same as one the loader would build.
class PreparedTemplate {
public:
    // Recording, while the loader builds the first instance. Objects and components are named
    // by what the loader created; fields are those of one block of data ("fields" or an
    // override) that fit.
    void Created(const GameObject& object, const GameObject* parent);
    void Named(const GameObject& object, std::string name);
    void Tagged(const GameObject& object, std::string tag);
    void Layered(const GameObject& object, int layer);
    void Activated(const GameObject& object, bool active);
    void Placed(const GameObject& object, Vector3 position);
    void Rotated(const GameObject& object, float degrees);
    void Scaled(const GameObject& object, Vector3 scale);
    void Added(const GameObject& object, const Component& component,
               const ComponentRegistry::Factory& make);
    void Enabled(const Component& component, bool enabled);
    // Starts a block of fields of `component`; Field adds the fields read from it, each with the
    // slot of the reference it leaves to resolve (-1: it holds none).
    void BeginFields(const Component& component);
    void Field(std::string name, const nlohmann::json& value, int referenceSlot);
    // The references left to resolve, by slot: the root of the template instance whose paths
    // they use.
    void Reference(int slot, const GameObject& pathRoot);
    // A template that an instance inside this one is built from: it must still exist.
    void Uses(std::string templateName);

    // Builds an instance into `scene` (within the caller's load batch); its root, or nullptr
    // when something the recipe relies on is gone (a template file removed, a reference that no
    // longer resolves), in which case nothing of it stays.
    GameObject* Stamp(Scene& scene, const AssetDatabase& assets) const;

private:
    struct FieldValue {
        std::string Name;
        nlohmann::json Value;
        int ReferenceSlot;
    };
    // One step of the build; which members it uses depends on its kind.
    struct Step {
        enum class Kind {
            Create,        // an object named Text under object Parent (-1: a root)
            SetName,       // Text
            SetTag,        // Text
            SetLayer,      // Number
            SetActive,     // Flag
            SetPosition,   // Vector
            SetRotation,   // Number, degrees
            SetScale,      // Vector
            AddComponent,  // made by Make
            SetEnabled,    // of component Target, Flag
            ReadFields,    // of component Target, Values
        };
        Step(Kind what, int target) : What(what), Target(target) {}

        Kind What;
        int Target;  // the object, or for SetEnabled and ReadFields the component
        int Parent = -1;
        std::string Text;
        Vector3 Vector;
        float Number = 0.0f;
        bool Flag = false;
        const ComponentRegistry::Factory* Make = nullptr;
        std::vector<FieldValue> Values;
    };

    int IndexOf(const GameObject& object) const;
    int IndexOf(const Component& component) const;

    std::vector<Step> _steps;
    std::vector<int> _referenceRoots;  // by slot: the object index of the paths' root, or -1
    std::vector<std::string> _uses;
    // While recording: what the loader created, by address.
    std::unordered_map<const void*, int> _objects;
    std::unordered_map<const void*, int> _components;
};
