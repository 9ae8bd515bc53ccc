/*
 * Replays the build of a template from a flat list of steps that name objects and components by
 * number instead of by address. While recording, Created and Added hand out numbers in creation
 * order, and the other methods look those numbers up as they append their step. Stamp creates new
 * objects and components in that same order, so a recorded number finds its counterpart in the new
 * instance. References are resolved after the last step, and a failure there or while reading a
 * field discards the whole instance.
 */
#include "platform/engine/PreparedTemplate.h"

#include <memory>
#include <string_view>

#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

// Finds the accesses of the fields named in one block, first declaration of a name first.
class BlockFields : public FieldVisitor {
public:
    using Values = std::vector<std::pair<std::string_view, const nlohmann::json*>>;
    // Entry i of Found belongs to entry i of the block, so the count must equal the block's size.
    explicit BlockFields(size_t count) : Found(count) {}

    template <class Block>
    void Collect(Component& component, const Block& block) {
        // The views point into the names of the block, which must outlive the visit. Found is not
        // reset here, so each block needs its own visitor.
        _names.clear();
        for (const auto& value : block) {
            _names.push_back(value.Name);
        }
        component.Fields(*this);
    }

    std::vector<std::optional<Access>> Found;

protected:
    void Visit(std::string_view name, const Access& access) override {
        // A filled entry is passed over, so a name listed twice takes two declarations in turn:
        // with names {a, a}, the first visit of a fills entry 0 and the second fills entry 1.
        // Visits beyond that are ignored.
        for (size_t i = 0; i < _names.size(); ++i) {
            if (_names[i] == name && !Found[i]) {
                Found[i] = access;
                return;
            }
        }
    }
    bool Wants(std::string_view name) const override {
        for (std::string_view wanted : _names) {
            if (wanted == name) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string_view> _names;
};

// Paths below the root of one template instance, as the loader resolves them.
class InstanceResolver : public RefResolver {
public:
    InstanceResolver(GameObject& root, const AssetDatabase& assets)
        : _root(root), _assets(assets) {}

    GameObject* FindObject(std::string_view path) override {
        // The path "." stands for the root itself; other paths are searched from the root's
        // transform.
        Transform* found = path == "." ? &_root.GetTransform() : _root.GetTransform().Find(path);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
    bool TemplateExists(std::string_view name) override { return _assets.TemplateExists(name); }

private:
    GameObject& _root;
    const AssetDatabase& _assets;
};

}  // namespace

void PreparedTemplate::Created(const GameObject& object, const GameObject* parent) {
    // The number is the count before insertion, so the first object gets 0. A parent has to be
    // recorded before its children: IndexOf gives -1 for an unknown one, and the step would then
    // create a root.
    int index = static_cast<int>(_objects.size());
    _objects.emplace(&object, index);
    Step& step = _steps.emplace_back(Step::Kind::Create, index);
    step.Parent = parent == nullptr ? -1 : IndexOf(*parent);
    step.Text = object.Name();
}

void PreparedTemplate::Named(const GameObject& object, std::string name) {
    Step& step = _steps.emplace_back(Step::Kind::SetName, IndexOf(object));
    step.Text = std::move(name);
}

void PreparedTemplate::Tagged(const GameObject& object, std::string tag) {
    Step& step = _steps.emplace_back(Step::Kind::SetTag, IndexOf(object));
    step.Text = std::move(tag);
}

void PreparedTemplate::Layered(const GameObject& object, int layer) {
    Step& step = _steps.emplace_back(Step::Kind::SetLayer, IndexOf(object));
    // The layer shares the float member with the rotation and is cast back in Stamp; whole numbers
    // up to 16777216 survive this exactly.
    step.Number = static_cast<float>(layer);
}

void PreparedTemplate::Activated(const GameObject& object, bool active) {
    _steps.emplace_back(Step::Kind::SetActive, IndexOf(object)).Flag = active;
}

void PreparedTemplate::Placed(const GameObject& object, Vector3 position) {
    _steps.emplace_back(Step::Kind::SetPosition, IndexOf(object)).Vector = position;
}

void PreparedTemplate::Rotated(const GameObject& object, float degrees) {
    _steps.emplace_back(Step::Kind::SetRotation, IndexOf(object)).Number = degrees;
}

void PreparedTemplate::Scaled(const GameObject& object, Vector3 scale) {
    _steps.emplace_back(Step::Kind::SetScale, IndexOf(object)).Vector = scale;
}

void PreparedTemplate::Added(const GameObject& object, const Component& component,
                             const ComponentRegistry::Factory& make) {
    int index = static_cast<int>(_components.size());
    _components.emplace(&component, index);
    // The step targets the object that receives the component, not the component's own number.
    // Only the factory's address is kept, so the factory must outlive this recipe.
    _steps.emplace_back(Step::Kind::AddComponent, IndexOf(object)).Make = &make;
}

void PreparedTemplate::Enabled(const Component& component, bool enabled) {
    _steps.emplace_back(Step::Kind::SetEnabled, IndexOf(component)).Flag = enabled;
}

void PreparedTemplate::BeginFields(const Component& component) {
    _steps.emplace_back(Step::Kind::ReadFields, IndexOf(component));
}

void PreparedTemplate::Field(std::string name, const nlohmann::json& value, int referenceSlot) {
    // The value joins the newest step, so calls must follow BeginFields with no other step
    // recorded in between.
    _steps.back().Values.push_back({std::move(name), value, referenceSlot});
}

void PreparedTemplate::Reference(int slot, const GameObject& pathRoot) {
    // Slots may arrive in any order, and gaps hold -1: slot 2 on an empty table makes three
    // entries, of which 0 and 1 stay -1 until they are set.
    if (static_cast<size_t>(slot) >= _referenceRoots.size()) {
        _referenceRoots.resize(static_cast<size_t>(slot) + 1, -1);
    }
    _referenceRoots[static_cast<size_t>(slot)] = IndexOf(pathRoot);
}

void PreparedTemplate::Uses(std::string templateName) {
    _uses.push_back(std::move(templateName));
}

int PreparedTemplate::IndexOf(const GameObject& object) const {
    auto it = _objects.find(&object);
    return it == _objects.end() ? -1 : it->second;
}

int PreparedTemplate::IndexOf(const Component& component) const {
    auto it = _components.find(&component);
    return it == _components.end() ? -1 : it->second;
}

GameObject* PreparedTemplate::Stamp(Scene& scene, const AssetDatabase& assets) const {
    // This check comes before anything is created, so returning here leaves nothing to clean up.
    for (const std::string& name : _uses) {
        if (!assets.TemplateExists(name)) {
            return nullptr;
        }
    }
    std::vector<GameObject*> objects;
    objects.reserve(_objects.size());
    std::vector<Component*> components;
    components.reserve(_components.size());
    std::vector<std::optional<FieldVisitor::Access>> references(_referenceRoots.size());
    bool built = true;
    // Valid only for a target whose Create step has already run, which the recorded order ensures
    // for objects announced through Created.
    auto object = [&objects](const Step& step) -> GameObject& {
        return *objects[static_cast<size_t>(step.Target)];
    };
    for (const Step& step : _steps) {
        switch (step.What) {
            case Step::Kind::Create: {
                Transform* parent =
                    step.Parent < 0 ? nullptr
                                    : &objects[static_cast<size_t>(step.Parent)]->GetTransform();
                objects.push_back(&scene.CreateObject(step.Text, parent));
                break;
            }
            case Step::Kind::SetName:
                object(step).SetName(step.Text);
                break;
            case Step::Kind::SetTag:
                object(step).SetTag(step.Text);
                break;
            case Step::Kind::SetLayer:
                object(step).SetLayer(static_cast<int>(step.Number));
                break;
            case Step::Kind::SetActive:
                object(step).SetActive(step.Flag);
                break;
            case Step::Kind::SetPosition:
                object(step).GetTransform().SetLocalPosition(step.Vector);
                break;
            case Step::Kind::SetRotation:
                object(step).GetTransform().SetLocalRotation(step.Number);
                break;
            case Step::Kind::SetScale:
                object(step).GetTransform().SetLocalScale(step.Vector);
                break;
            case Step::Kind::AddComponent:
                components.push_back(&object(step).AddComponent((*step.Make)()));
                break;
            case Step::Kind::SetEnabled:
                components[static_cast<size_t>(step.Target)]->SetEnabled(step.Flag);
                break;
            case Step::Kind::ReadFields: {
                BlockFields block(step.Values.size());
                block.Collect(*components[static_cast<size_t>(step.Target)], step.Values);
                for (size_t i = 0; i < step.Values.size(); ++i) {
                    const FieldValue& value = step.Values[i];
                    // Read yields something truthy on failure, as does Resolve below. A failed
                    // field only clears the flag; the remaining fields and steps still run, which
                    // keeps later numbers in line.
                    if (!block.Found[i] || block.Found[i]->Read(value.Value)) {
                        built = false;
                        continue;
                    }
                    if (value.ReferenceSlot >= 0) {
                        // The access is copied out because the visitor ends with this case. If a
                        // later block uses the same slot, its access replaces this one.
                        references[static_cast<size_t>(value.ReferenceSlot)] = block.Found[i];
                    }
                }
                break;
            }
        }
    }
    // Waiting until all steps have run lets a path lead to an object created after the field that
    // refers to it. Slots without an access or a root are skipped, and the first failure ends the
    // loop.
    for (size_t slot = 0; slot < references.size() && built; ++slot) {
        if (references[slot] && _referenceRoots[slot] >= 0) {
            InstanceResolver resolver(*objects[static_cast<size_t>(_referenceRoots[slot])], assets);
            built = !references[slot]->Resolve(resolver);
        }
    }
    if (objects.empty()) {
        return nullptr;
    }
    if (!built) {
        // As the loader discards a failed load: nothing of it wakes.
        objects.front()->SetActive(false);
        objects.front()->Destroy();
        return nullptr;
    }
    // The template's root is the first object recorded, hence number 0.
    return objects.front();
}
