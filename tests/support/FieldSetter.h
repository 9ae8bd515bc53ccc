#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"

// Sets declared fields of a component from a JSON object, as scene data would: references are
// paths in the component's scene, template names are taken as they are. Every key must name a
// declared field and fit it.
inline void SetFields(Component& component, const nlohmann::json& values) {
    struct SceneResolver : RefResolver {
        explicit SceneResolver(Scene& s) : scene(&s) {}
        GameObject* FindObject(std::string_view path) override { return scene->Find(path); }
        bool TemplateExists(std::string_view) override { return true; }
        Scene* scene;
    } resolver(component.GetScene());
    auto declared = fields::Collect([&component](FieldVisitor& v) { component.Fields(v); });
    for (const auto& [name, value] : values.items()) {
        bool found = false;
        for (auto& [field, access] : declared) {
            if (field == name) {
                found = true;
                auto error = access.Read(value);
                EXPECT_FALSE(error) << name << ": " << error.value_or("");
                error = access.Resolve(resolver);
                EXPECT_FALSE(error) << name << ": " << error.value_or("");
            }
        }
        EXPECT_TRUE(found) << "no field " << name;
    }
}

// Sets one declared field (see SetFields).
inline void SetField(Component& component, const std::string& name, const nlohmann::json& value) {
    SetFields(component, nlohmann::json{{name, value}});
}
