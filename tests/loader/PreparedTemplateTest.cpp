/*
 * Checks that repeated instances of a template match the first one built from its files. Describe
 * turns an instance into text that does not depend on where it stands in the scene's list, so
 * instances from different apps can be compared as strings. FirstInstance gives the reference text
 * from a new app and loader, and the main test compares it with three instances made in a second
 * app. A last test takes away a nested template between two instances and expects the second to
 * fail and leave nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/SceneLoader.h"
#include "tests/loader/TempAssets.h"
#include "tests/loader/TestComponents.h"

namespace {

// A template using every kind of step: properties, disabled components, fields of each type,
// references below its root and into a nested instance, and a nested instance whose overrides
// rename an object, change fields, enable a component and add one.
const TempAssets& Files() {
    // Written once, on the first call, and shared by the tests that use it, so these files must
    // not be changed. Reference paths start at the root of the template that states them: "Lid" in
    // Crate is Crate's own child, while "Top/Lid" and "Base" in the overrides for Mark start at
    // Stack. "Top/Spot" exists only after the override has renamed Mark, so references have to be
    // resolved after overrides.
    static const TempAssets files({
        {"templates/Crate.json", R"({
            "name": "Crate", "tag": "Crate", "layer": 4,
            "components": [{"type": "TestCounter", "fields": {"_count": 2}},
                           {"type": "TestMover", "fields": {"_target": "Lid", "_anchor": "."}}],
            "children": [
                {"name": "Lid", "active": false, "rotation": 30, "scale": [2, 0.5],
                 "components": [{"type": "TestCounter", "enabled": false}]},
                {"name": "Mark", "position": [1, 2, 3]}
            ]
        })"},
        {"templates/Stack.json", R"({
            "name": "Stack", "position": [0, 1],
            "components": [{"type": "TestMover", "fields": {
                "_speed": 3, "_direction": [0, -1], "_spawn": "Crate",
                "_target": "Top/Lid", "_counter": "Top", "_anchor": ".",
                "_waypoints": ["Top/Spot", ".", "Base"]}}],
            "children": [
                {"name": "Base", "components": [{"type": "TestCounter", "fields": {"_count": 7}}]},
                {"template": "Crate", "name": "Top", "tag": "Lifted", "overrides": {
                    "": {"TestCounter": {"_count": 9}, "TestMover": {"_speed": 6}},
                    "Lid": {"active": true, "TestCounter": {"enabled": true}},
                    "Mark": {"name": "Spot", "components": [{"type": "TestMover", "fields": {
                        "_speed": 1, "_target": "Top/Lid", "_anchor": "Base"}}]}
                }}
            ]
        })"},
    });
    return files;
}

// Everything an instance is: its objects in creation order with their properties, components
// and fields, and where each reference of a TestMover points (as a path below the root).
std::string Describe(Scene& scene, GameObject& root) {
    // Names an object by its path from the root: the root itself is ".", and the lid in a Stack is
    // "./Top/Lid". A null reference gives "none". An object whose chain of parents ends without
    // meeting the root gives "outside".
    auto below = [&root](const GameObject* object) -> std::string {
        if (object == nullptr) {
            return "none";
        }
        std::string path;
        for (const Transform* t = &object->GetTransform(); t != &root.GetTransform();
             t = t->Parent()) {
            if (t == nullptr) {
                return "outside";
            }
            path = "/" + t->GetGameObject().Name() + path;
        }
        return "." + path;
    };
    std::string out;
    for (const auto& owned : scene.Objects()) {
        GameObject& object = *owned;
        // The scene also holds other instances, and may still list destroyed objects; neither
        // belongs to this description.
        if (below(&object) == "outside" || object.IsDestroyed()) {
            continue;
        }
        const Transform& t = object.GetTransform();
        // The order is counted from the root, which is always #0. Absolute numbers grow with each
        // instance and would make equal instances look different.
        out += below(&object) + " #" +
               std::to_string(object.CreationOrder() - root.CreationOrder()) +
               " tag=" + object.Tag() + " layer=" + std::to_string(object.Layer()) +
               " active=" + std::to_string(object.ActiveSelf()) +
               " at=" + fields::Write(t.LocalPosition()).dump() +
               " rot=" + std::to_string(t.LocalRotation()) +
               " scale=" + fields::Write(t.LocalScale()).dump() + "\n";
        for (const auto& component : object.Components()) {
            out += "  " + ComponentRegistry::Global().NameOf(*component) +
                   " enabled=" + std::to_string(component->Enabled()) + " " +
                   fields::WriteStruct([&](FieldVisitor& v) { component->Fields(v); }).dump() +
                   "\n";
            // References are also written as paths, to show where they lead. If a later instance
            // still pointed at the lid of an earlier one, its target would read "outside" instead
            // of "./Lid".
            if (auto* mover = dynamic_cast<TestMover*>(component.get())) {
                out +=
                    "  -> target " + below(mover->_target.Get()) + ", counter " +
                    below(mover->_counter.Get() ? &mover->_counter.Get()->GetGameObject()
                                                : nullptr) +
                    ", anchor " +
                    below(mover->_anchor.Get() ? &mover->_anchor.Get()->GetGameObject() : nullptr) +
                    ", waypoints";
                for (const auto& waypoint : mover->_waypoints) {
                    out += " " + below(waypoint.Get());
                }
                out += "\n";
            }
        }
    }
    return out;
}

struct PreparedTemplateTest : ::testing::Test {
    void SetUp() override { RegisterTestComponents(); }

    // An instance of `name` from a new loader: the loader builds it from the data.
    static std::string FirstInstance(const std::string& name) {
        // The app lives only for this call, which is why text is returned and not the object. A
        // failed instantiation gives "nothing", which the caller checks before comparing.
        App app{App::Options{"first", 1}};
        App::Scope scope(app);
        SceneLoader::Install(app, Files().Root());
        // The position is part of the description, so it must be the same as the one used for the
        // later instances.
        GameObject* root = app.Instantiate(name, Vector3(4, 5, 0));
        return root != nullptr ? Describe(app.GetScene(), *root) : "nothing";
    }
};

TEST_F(PreparedTemplateTest, LaterInstancesAreTheSameAsTheFirst) {
    for (const char* name : {"Crate", "Stack"}) {
        const std::string first = FirstInstance(name);
        ASSERT_NE(first, "nothing") << name;
        // One app and loader serve all three rounds, so from the second round on both templates
        // have been instantiated here before.
        App app{App::Options{"stamped", 1}};
        App::Scope scope(app);
        SceneLoader::Install(app, Files().Root());
        for (int instance = 1; instance <= 3; ++instance) {
            // The other template between them: the recipes stay apart.
            ASSERT_NE(
                app.Instantiate(name == std::string("Crate") ? "Stack" : "Crate", Vector3(0, 0, 0)),
                nullptr);
            GameObject* root = app.Instantiate(name, Vector3(4, 5, 0));
            ASSERT_NE(root, nullptr) << name << " instance " << instance;
            EXPECT_EQ(Describe(app.GetScene(), *root), first) << name << " instance " << instance;
        }
    }
}

// A template whose nested template file went away after its first instance: the next instance
// fails as a first load would, with the loader's error, and builds nothing.
TEST_F(PreparedTemplateTest, AnInstanceWhoseNestedTemplateIsGoneFailsAsAFirstLoadWould) {
    // Has its own folder because a file is deleted from it below, which the shared one must not
    // suffer.
    TempAssets files({{"templates/Box.json", R"({"children": [{"template": "Inner"}]})"},
                      {"templates/Inner.json", R"({"name": "Inner"})"}});
    App app{App::Options{"gone", 1}};
    App::Scope scope(app);
    SceneLoader& loader = SceneLoader::Install(app, files.Root());
    // The failure is expected, so it is kept out of the log; the loader still records it in
    // Errors().
    loader.SetLogErrors(false);
    ASSERT_NE(app.Instantiate("Box", Vector3()), nullptr);
    // Counted after the first, successful instance, so it is the number that the failed attempt
    // must leave unchanged.
    const size_t objects = app.GetScene().Objects().size();
    std::filesystem::remove(std::filesystem::path(files.Root()) / "templates/Inner.json");

    // Box.json itself is still there; only the template it nests has gone. Success from remembered
    // data would hide that, so null is required.
    EXPECT_EQ(app.Instantiate("Box", Vector3()), nullptr);
    ASSERT_FALSE(loader.Errors().empty());
    EXPECT_EQ(loader.Errors().front().Field, "template");
    // A destroyed object can stay listed for a while, as Describe allows for, so a step runs
    // before the count is compared.
    app.Step(0.02f);
    EXPECT_EQ(app.GetScene().Objects().size(), objects);
}

}  // namespace
