/*
 * Tests how physics components take their values from data and how colliders report world bounds.
 * Component data goes as JSON through a registry and a field visitor into a component not yet
 * attached, which is then handed to an object inside a scene batch. The bounds tests use the
 * fixture's object builder instead, change transforms or collider settings afterwards, and compare
 * the result with a Box2D shape or with known corners. The app and physics world come from the
 * fixture, so each test starts with its own scene.
 */
#include <box2d/box2d.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/ShapeStore.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

class DataTest : public PhysicsFixture {
protected:
    // Adds the registered component `type` with fields from `json`, as the scene loader does.
    void Add(GameObject& object, const char* type, const char* json) {
        // The component is owned here until AddComponent takes it, so a failed check below
        // destroys it and leaves the object untouched. ASSERT macros return from Add only; the
        // calling test runs on.
        std::unique_ptr<Component> component = registry.Create(type);
        ASSERT_NE(component, nullptr) << type;
        Component& ref = *component;
        // Fields are read before the component is attached, so attaching already sees the values
        // from the data. The result is true on failure and then holds the message.
        fields::Result error = fields::ReadStruct(nlohmann::json::parse(json),
                                                  [&ref](FieldVisitor& v) { ref.Fields(v); });
        ASSERT_FALSE(error) << *error;
        object.AddComponent(std::move(component));
    }
    // Must be filled with RegisterPhysicsComponents before Add is called, or Create has no type to
    // build.
    ComponentRegistry registry;
};

TEST_F(DataTest, ComponentsBuiltFromDataUseTheirFields) {
    RegisterPhysicsComponents(registry);
    Scene& scene = app.GetScene();
    // The batch keeps the object unfinished until EndBatch, so the scale and all three components
    // are in place before it wakes.
    scene.BeginBatch();
    GameObject& hero = scene.CreateObject("hero");
    hero.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Add(hero, "Rigidbody2D",
        R"({"_bodyType": 1, "_mass": 3, "_gravityScale": 0, "_freezeRotation": true})");
    Add(hero, "CircleCollider2D", R"({"_radius": 0.25, "_offset": [0, 0.5]})");
    Add(hero, "BoxCollider2D", R"({"_size": [2, 1], "_isTrigger": true})");
    scene.EndBatch();

    auto& body = *hero.GetComponent<Rigidbody2D>();
    EXPECT_EQ(body.BodyType(), BodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
    EXPECT_TRUE(body.FreezeRotation());
    // Offset and radius scale with the object: a circle of radius 0.5 around (0, 1).
    Bounds2D circle = hero.GetComponent<CircleCollider2D>()->Bounds();
    // Scale 2 turns offset 0.5 into 1 and radius 0.25 into 0.5, so the bottom is 1 - 0.5 = 0.5.
    // Unscaled values would give 0.25 here and in the next check.
    EXPECT_NEAR(circle.Min.y, 0.5f, 1e-5f);
    EXPECT_NEAR(circle.Max.x, 0.5f, 1e-5f);
    Bounds2D box = hero.GetComponent<BoxCollider2D>()->Bounds();
    EXPECT_NEAR(box.Size().x, 4.0f, 1e-5f);
    EXPECT_TRUE(hero.GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_EQ(hero.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &body);
}

// Bounds are computed without building a shape; they must be those of the built shape to the
// bit, since bots compare them to decide.
TEST_F(DataTest, BoundsAreThoseOfTheBuiltShape) {
    struct Case {
        ShapeSpec Spec;
        float Rotation;
        Vector3 Scale;
        Vector2 Offset;
    };
    // Between them the cases cover rotation, offset, uneven and mirrored scale, a box of zero
    // width, and a circle under uneven negative scale.
    const Case cases[] = {
        {{.Position = {1.3f, -2.7f}, .Size = {2.0f, 0.5f}}, 0.0f, {1.0f, 1.0f, 1.0f}, {}},
        {{.Position = {-4.1f, 0.9f}, .Size = {1.5f, 3.0f}},
         37.0f,
         {1.0f, 1.0f, 1.0f},
         {0.2f, 0.1f}},
        {{.Position = {0.3f, 7.7f}, .Size = {1.0f, 1.0f}}, 90.0f, {-2.0f, 0.5f, 1.0f}, {}},
        {{.Position = {5.0f, 5.0f}, .Size = {0.0f, 2.0f}}, 200.0f, {1.0f, 1.0f, 1.0f}, {}},
        {{.Position = {-0.7f, 3.3f}, .Radius = 0.35f}, 45.0f, {1.5f, -3.0f, 1.0f}, {0.5f, -0.25f}},
    };
    for (const Case& c : cases) {
        GameObject& object = Make("shape", c.Spec);
        object.GetTransform().SetRotation(c.Rotation);
        object.GetTransform().SetLocalScale(c.Scale);
        auto& collider = *object.GetComponent<Collider2D>();
        collider.SetOffset(c.Offset);

        ShapeStore store;
        const b2Shape& shape = collider.WorldShape(store);
        // The built shape already holds world coordinates, so an identity transform keeps the
        // object's position and rotation from being applied twice.
        b2Transform identity;
        identity.SetIdentity();
        b2AABB box;
        shape.ComputeAABB(&box, identity, 0);
        // Box2D widens a polygon's AABB by its skin radius, which Bounds leaves out. A circle's
        // m_radius is its real size and must stay in.
        const float skin = shape.GetType() == b2Shape::e_polygon ? shape.m_radius : 0.0f;
        const Bounds2D bounds = collider.Bounds();
        SCOPED_TRACE(testing::Message() << "at " << c.Spec.Position.x << ", " << c.Spec.Position.y);
        // Exact comparison is intended: adding the skin and taking it off again can round, and
        // Bounds must give that same rounded value.
        EXPECT_EQ(bounds.Min.x, box.lowerBound.x + skin);
        EXPECT_EQ(bounds.Min.y, box.lowerBound.y + skin);
        EXPECT_EQ(bounds.Max.x, box.upperBound.x - skin);
        EXPECT_EQ(bounds.Max.y, box.upperBound.y - skin);
    }
}

// Bounds asked again after the collider or an object above it changed are those of the change.
TEST_F(DataTest, BoundsFollowChangesAfterTheyWereAsked) {
    struct Case {
        const char* Name;
        // A plain function pointer, so the lambdas below can't capture and get all they change
        // through the parameters.
        void (*Change)(GameObject& parent, BoxCollider2D& box);
        Bounds2D Expected;
    };
    const Case cases[] = {
        {"moved",
         [](GameObject&, BoxCollider2D& box) {
             box.GetTransform().SetPosition({3, 0, 0});
         },
         {{2.0f, -1.0f}, {4.0f, 1.0f}}},
        {"parent moved",
         [](GameObject& parent, BoxCollider2D&) {
             parent.GetTransform().SetPosition({0, 5, 0});
         },
         {{-1.0f, 4.0f}, {1.0f, 6.0f}}},
        {"parent scaled",
         [](GameObject& parent, BoxCollider2D&) {
             // Only x is scaled: the half width goes from 1 to 2 while the half height stays 1.
             parent.GetTransform().SetLocalScale({2, 1, 1});
         },
         {{-2.0f, -1.0f}, {2.0f, 1.0f}}},
        {"resized",
         [](GameObject&, BoxCollider2D& box) {
             box.SetSize({4, 2});
         },
         {{-2.0f, -1.0f}, {2.0f, 1.0f}}},
        {"offset",
         [](GameObject&, BoxCollider2D& box) {
             box.SetOffset({1, 0});
         },
         {{0.0f, -1.0f}, {2.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New objects each round keep one case's change out of the next. The parent is at the
        // origin, so attaching the child doesn't shift it.
        GameObject& parent = app.GetScene().CreateObject("parent");
        GameObject& child = Make("box", {.Size = {2.0f, 2.0f}});
        child.GetTransform().SetParent(&parent.GetTransform());
        auto& box = *child.GetComponent<BoxCollider2D>();
        // This first request matters beyond its check: without it the later call would be the
        // first, and stale bounds could go unnoticed.
        ASSERT_NEAR(box.Bounds().Max.x, 1.0f, 1e-5f);
        c.Change(parent, box);
        const Bounds2D bounds = box.Bounds();
        EXPECT_NEAR(bounds.Min.x, c.Expected.Min.x, 1e-5f);
        EXPECT_NEAR(bounds.Min.y, c.Expected.Min.y, 1e-5f);
        EXPECT_NEAR(bounds.Max.x, c.Expected.Max.x, 1e-5f);
        EXPECT_NEAR(bounds.Max.y, c.Expected.Max.y, 1e-5f);
    }
}

}  // namespace
