/*
 * Checks that components built from JSON end up with the values in that JSON. The test registers
 * the physics components, then Add creates one by name, fills its fields and hands it to the
 * object. Add works only after the registry is filled, and the scene batch stays open until the
 * object is complete.
 */
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/physics/PhysicsComponents.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

class DataTest : public PhysicsFixture {
protected:
    // Adds the registered component `type` with fields from `json`, as the scene loader does.
    void Add(GameObject& object, const char* type, const char* json) {
        std::unique_ptr<Component> component = registry.Create(type);
        ASSERT_NE(component, nullptr) << type;
        Component& ref = *component;
        // Fields are filled before the object takes ownership, so a component that fails to read
        // is not added. A failed ASSERT leaves Add, not the calling test.
        fields::Result error = fields::ReadStruct(nlohmann::json::parse(json),
                                                  [&ref](FieldVisitor& v) { ref.Fields(v); });
        ASSERT_FALSE(error) << *error;
        object.AddComponent(std::move(component));
    }
    ComponentRegistry registry;
};

TEST_F(DataTest, ComponentsBuiltFromDataUseTheirFields) {
    RegisterPhysicsComponents(registry);
    Scene& scene = app.GetScene();
    scene.BeginBatch();
    GameObject& hero = scene.CreateObject("hero");
    hero.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Add(hero, "Rigidbody2D",
        R"({"_bodyType": 1, "_mass": 3, "_gravityScale": 0, "_freezeRotation": true})");
    Add(hero, "CircleCollider2D", R"({"_radius": 0.25, "_offset": [0, 0.5]})");
    Add(hero, "BoxCollider2D", R"({"_size": [2, 1], "_isTrigger": true})");
    scene.EndBatch();

    auto& body = *hero.GetComponent<Rigidbody2D>();
    // The enum is stored as a number, and 1 is Kinematic.
    EXPECT_EQ(body.BodyType(), BodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
    EXPECT_TRUE(body.FreezeRotation());
    // Offset and radius scale with the object: a circle of radius 0.5 around (0, 1).
    Bounds2D circle = hero.GetComponent<CircleCollider2D>()->Bounds();
    EXPECT_NEAR(circle.Min.y, 0.5f, 1e-5f);
    EXPECT_NEAR(circle.Max.x, 0.5f, 1e-5f);
    Bounds2D box = hero.GetComponent<BoxCollider2D>()->Bounds();
    // Width 2 times the object's scale of 2.
    EXPECT_NEAR(box.Size().x, 4.0f, 1e-5f);
    EXPECT_TRUE(hero.GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_EQ(hero.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &body);
}

}  // namespace
