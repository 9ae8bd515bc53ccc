#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"

// Sets a component's declared fields from JSON as scene data would, with object paths looked
// up in the component's scene.
inline void SetFields(Component& component, const nlohmann::json& values) {
    class SceneRefs : public RefResolver {
    public:
        explicit SceneRefs(Scene& scene) : _scene(scene) {}
        GameObject* FindObject(std::string_view path) override { return _scene.Find(path); }
        bool TemplateExists(std::string_view) override { return true; }

    private:
        Scene& _scene;
    };
    SceneRefs refs(component.GetScene());
    for (auto& [name, access] : fields::Collect([&](FieldVisitor& v) { component.Fields(v); })) {
        if (values.contains(name)) {
            EXPECT_FALSE(access.Read(values[name])) << name;
            EXPECT_FALSE(access.Resolve(refs)) << name;
        }
    }
}
