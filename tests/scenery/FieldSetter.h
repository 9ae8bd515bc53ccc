/*
 * Lets tests fill a component's declared fields by name from JSON, failing the test when the name,
 * the value or a reference does not fit.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"

// Sets a declared field of a component as scene data would, references by path in its scene.
inline void SetField(Component& component, const std::string& name, const nlohmann::json& value) {
    struct SceneResolver : RefResolver {
        explicit SceneResolver(Scene& s) : scene(&s) {}
        GameObject* FindObject(std::string_view path) override { return scene->Find(path); }
        bool TemplateExists(std::string_view) override { return false; }
        Scene* scene;
    } resolver(component.GetScene());
    for (auto& [field, access] :
         fields::Collect([&component](FieldVisitor& v) { component.Fields(v); })) {
        if (field == name) {
            // Read comes before Resolve, which looks paths up in the scene, so referenced objects
            // must already exist. A failed ASSERT leaves only this function, not the calling test.
            auto error = access.Read(value);
            ASSERT_FALSE(error) << *error;
            error = access.Resolve(resolver);
            ASSERT_FALSE(error) << *error;
            return;
        }
    }
    FAIL() << "no field " << name;
}
