// The scene's lookups, world transforms and activity are kept between changes; these tests
// check them against a walk of every object after each of many seeded random changes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace {

class Base : public Component {};
// Must turn up in lookups for Base as well as in those for its own type.
class Derived : public Base {};
class Listener {
public:
    virtual ~Listener() = default;
};
// Reached through Listener, which is no Component, and never through Base. The Listener part may
// sit at another address than the Component part, so a lookup has to convert the pointer properly
// to match the walk.
class Heard : public Component, public Listener {};

// Change picks from these by index with a bound of 3, so a tag added here needs that bound raised
// to be used.
const char* const Tags[] = {"Untagged", "Player", "Bomb"};

// What the lookups find by walking every object and component in creation order.
template <class T>
std::vector<T*> WalkComponents(const Scene& scene, bool includeInactive) {
    std::vector<T*> found;
    for (const auto& object : scene.Objects()) {
        // A destroyed object can stay in the list until its frame ends, but lookups must skip it
        // at once, even when inactive ones are asked for.
        if (object->IsDestroyed()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            bool active = true;
            // Activity is worked out afresh up the whole chain, because one inactive ancestor
            // switches off everything below it and a kept flag is what is being tested.
            for (const Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent()) {
                active = active && t->GetGameObject().ActiveSelf();
            }
            // The cast runs from the component's real type, so it finds derived classes and also
            // reaches across to Listener.
            auto* typed = dynamic_cast<T*>(component.get());
            if (typed != nullptr && (includeInactive || (active && component->Enabled()))) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

// Same walk for tags, but a component's enabled state plays no part here: only the object's own
// tag, its destroyed mark and the activity of its chain count.
std::vector<GameObject*> WalkTagged(const Scene& scene, const std::string& tag) {
    std::vector<GameObject*> found;
    for (const auto& object : scene.Objects()) {
        bool active = true;
        for (const Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent()) {
            active = active && t->GetGameObject().ActiveSelf();
        }
        if (!object->IsDestroyed() && active && object->Tag() == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

// World values worked out from the local values up the chain, as Transform defines them.
struct WorldValues {
    Vector3 Position;
    float Rotation;
    Vector3 Scale;
};

// Recurses to the root, then applies scale, rotation and translation in that order. A child at
// local (1, 0) under a parent at (1, 0), turned 90 degrees and scaled by 2, becomes (2, 0), then
// (0, 2), and ends at (1, 2). The results are compared with ==, so reordering the arithmetic can
// fail the tests through rounding alone.
WorldValues Walk(const Transform& t) {
    if (t.Parent() == nullptr) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const WorldValues p = Walk(*t.Parent());
    const Vector3 local = t.LocalPosition();
    const float radians = p.Rotation * (3.14159265358979f / 180.0f);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector2 scaled{local.x * p.Scale.x, local.y * p.Scale.y};
    const Vector2 rotated{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c};
    const Vector3 scale = t.LocalScale();
    // Depth is only added up: the parent's z scale does not touch it, and the rotation is in the
    // plane.
    return {{p.Position.x + rotated.x, p.Position.y + rotated.y, p.Position.z + local.z},
            p.Rotation + t.LocalRotation(),
            {p.Scale.x * scale.x, p.Scale.y * scale.y, p.Scale.z * scale.z}};
}

// Holds the app under change and the generator that picks the changes. That generator is seeded by
// the test parameter and separate from the app's own, so a seed replays the same sequence whatever
// the app draws.
class SceneLookupTest : public ::testing::TestWithParam<uint64_t> {
protected:
    SceneLookupTest() : _random(GetParam()) {
        // Lets LoadSceneNow work without scene data; each load adds a Derived that Change did not
        // create.
        _app.SetSceneSource([](App&, const std::string&, Scene& scene) {
            scene.CreateObject("loaded").AddComponent<Derived>();
            return true;
        });
    }

    // May return an object already destroyed but still listed, so callers that add components
    // check for that. Null only when the scene has no objects.
    GameObject* Any() {
        const auto& objects = _app.GetScene().Objects();
        if (objects.empty()) {
            return nullptr;
        }
        return objects[static_cast<size_t>(_random.NextInt(0, int(objects.size())))].get();
    }

    // One random change of the scene.
    void Change() {
        Scene& scene = _app.GetScene();
        GameObject* object = Any();
        // An empty scene can only be added to. Otherwise the draw gives 0 to 12: two values create
        // an object, and 12 falls to the default, which steps the app.
        const int kind = object == nullptr ? 0 : _random.NextInt(0, 13);
        switch (kind) {
            case 0:
            case 1: {
                Transform* parent = object != nullptr && _random.NextInt(0, 2) == 0
                                        ? &object->GetTransform()
                                        : nullptr;
                scene.CreateObject("o", parent)
                    .GetTransform()
                    .SetLocalPosition({_random.NextFloat(-5, 5), _random.NextFloat(-5, 5), 0});
                break;
            }
            // Adding to an object after its Destroy breaks a contract: those objects are left.
            case 2:
                if (!object->IsDestroyed()) {
                    object->AddComponent<Base>();
                }
                break;
            case 3:
                if (!object->IsDestroyed()) {
                    object->AddComponent<Derived>();
                }
                break;
            case 4:
                if (!object->IsDestroyed()) {
                    object->AddComponent<Heard>();
                }
                break;
            case 5:
                object->SetActive(!object->ActiveSelf());
                break;
            case 6:
                if (!object->Components().empty()) {
                    Component& c = *object->Components()[static_cast<size_t>(
                        _random.NextInt(0, int(object->Components().size())))];
                    c.SetEnabled(!c.Enabled());
                }
                break;
            case 7:
                object->SetTag(Tags[_random.NextInt(0, 3)]);
                break;
            case 8:
                // The delay of 0.05 outlasts two steps of 0.02, so the object stays findable for a
                // while and disappears during a later step.
                object->Destroy(_random.NextInt(0, 2) == 0 ? 0.0f : 0.05f);
                break;
            case 9: {
                // A second draw, which cannot be null since object exists. It may be object itself
                // or one of its descendants; the climb below then meets object and makes it a root
                // instead.
                Transform* parent = &Any()->GetTransform();
                for (const Transform* p = parent; p != nullptr; p = p->Parent()) {
                    if (p == &object->GetTransform()) {
                        parent = nullptr;  // no cycles
                        break;
                    }
                }
                object->GetTransform().SetParent(parent, _random.NextInt(0, 2) == 0);
                break;
            }
            case 10:
                object->GetTransform().SetLocalRotation(_random.NextFloat(-180, 180));
                object->GetTransform().SetLocalScale(
                    {_random.NextFloat(0.5f, 2), _random.NextFloat(0.5f, 2), 1});
                break;
            case 11:
                // Only roots are marked to survive a load, and about one time in four a load
                // follows, so kept and dropped objects mix in one scene.
                if (object->GetTransform().Parent() == nullptr) {
                    object->DontDestroyOnLoad();
                }
                if (_random.NextInt(0, 4) == 0) {
                    _app.LoadSceneNow("next");
                }
                break;
            default:
                _app.Step(0.02f);
                break;
        }
    }

    void ExpectLookupsAsWalked(bool derivedToo) {
        const Scene& scene = _app.GetScene();
        for (bool inactive : {false, true}) {
            // Whole vectors are compared, so a wrong order or a duplicate fails as surely as a
            // missing entry.
            EXPECT_EQ(scene.FindObjectsOfType<Base>(inactive),
                      WalkComponents<Base>(scene, inactive));
            EXPECT_EQ(scene.FindObjectsOfType<Listener>(inactive),
                      WalkComponents<Listener>(scene, inactive));
            const std::vector<Base*> walked = WalkComponents<Base>(scene, inactive);
            EXPECT_EQ(scene.FindObjectOfType<Base>(inactive),
                      walked.empty() ? nullptr : walked.front());
            if (derivedToo) {
                EXPECT_EQ(scene.FindObjectsOfType<Derived>(inactive),
                          WalkComponents<Derived>(scene, inactive));
            }
        }
        for (const auto& object : scene.Objects()) {
            // GetComponent is held to a plainer rule than the scene lookups: the first match in
            // component order, even if it is disabled or its object is inactive or destroyed.
            Base* first = nullptr;
            for (const auto& component : object->Components()) {
                if ((first = dynamic_cast<Base*>(component.get())) != nullptr) {
                    break;
                }
            }
            EXPECT_EQ(object->GetComponent<Base>(), first);
        }
        for (const std::string tag : Tags) {
            const std::vector<GameObject*> walked = WalkTagged(scene, tag);
            EXPECT_EQ(scene.FindGameObjectsWithTag(tag), walked) << tag;
            EXPECT_EQ(scene.FindWithTag(tag), walked.empty() ? nullptr : walked.front()) << tag;
            std::vector<GameObject*> visited;
            // The visitor must report the same objects in the same order as the list.
            scene.ForEachWithTag(tag,
                                 [&visited](GameObject& object) { visited.push_back(&object); });
            EXPECT_EQ(visited, walked) << tag;
        }
    }

    void ExpectWorldAndActivityAsWalked() {
        for (const auto& object : _app.GetScene().Objects()) {
            const Transform& t = object->GetTransform();
            const WorldValues walked = Walk(t);
            EXPECT_EQ(t.Position(), walked.Position) << t.Path();
            EXPECT_EQ(t.Rotation(), walked.Rotation) << t.Path();
            EXPECT_EQ(t.LossyScale(), walked.Scale) << t.Path();
            bool active = true;
            for (const Transform* p = &t; p != nullptr; p = p->Parent()) {
                active = active && p->GetGameObject().ActiveSelf();
            }
            EXPECT_EQ(object->ActiveInHierarchy(), active) << t.Path();
            // Physics notices moves by the version: a world value that changed moves it on.
            if (t.Parent() != nullptr) {
                // Moving a parent moves its children in the world without touching their local
                // values, so a child's version may not lag behind its parent's.
                EXPECT_GE(t.Version(), t.Parent()->Version()) << t.Path();
            }
            auto before = _seen.find(object->GetHandle().Index);
            // Handles are compared whole because a freed slot can hold a new object, whose version
            // owes nothing to the old one. The version may also rise without a move; only a
            // changed position or rotation demands it, and scale is not looked at.
            if (before != _seen.end() && before->second.Handle == object->GetHandle() &&
                !(before->second.Position == walked.Position &&
                  before->second.Rotation == walked.Rotation)) {
                EXPECT_GT(t.Version(), before->second.Version) << t.Path();
            }
            _seen[object->GetHandle().Index] = {object->GetHandle(), walked.Position,
                                                walked.Rotation, t.Version()};
        }
    }

    struct Seen {
        ::Handle Handle;
        Vector3 Position;
        float Rotation;
        uint64_t Version;
    };

    App _app{App::Options{"lookups", 1}};
    Random _random;
    // Lives across calls, so each check compares with the one before. Entries of removed objects
    // stay until their slot is used again.
    std::map<uint32_t, Seen> _seen;  // by handle slot: each object as last checked
};

TEST_P(SceneLookupTest, LookupsWorldValuesAndActivityMatchAWalkAfterEveryChange) {
    App::Scope scope(_app);
    for (int i = 0; i < 400; ++i) {
        Change();
        // Derived is first looked up late, so its list is built from a scene with history.
        ExpectLookupsAsWalked(i >= 200);
        ExpectWorldAndActivityAsWalked();
        // The checks above do not stop the test by themselves. Stopping here names the first
        // change that broke something, before later ones pile failures on top.
        if (HasFailure()) {
            FAIL() << "after change " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneLookupTest, ::testing::Values(1u, 2u, 3u, 4u));

TEST(RefTest, KeepsTheFirstComponentFoundAndReadsNullOnceTheTargetIsGone) {
    App app(App::Options{"ref", 1});
    App::Scope scope(app);
    GameObject& target = app.GetScene().CreateObject("target");
    Ref<Base> ref;
    // SetObject reports that nothing was found but keeps the object, which is why Get can succeed
    // later without another call.
    EXPECT_FALSE(ref.SetObject(&target));  // no Base yet
    auto& first = target.AddComponent<Derived>();
    // A second match, added later, must not replace the Derived that comes first.
    target.AddComponent<Base>();
    EXPECT_EQ(ref.Get(), &first);  // found once it exists
    Ref<Base> copy = ref;
    EXPECT_EQ(copy.Get(), &first);
    target.Destroy();
    EXPECT_EQ(ref.Get(), &first);  // until the end of the frame
    // A step of zero seconds still ends the frame, which is when the destroyed object really goes.
    app.Step(0.0f);
    // The freed slot goes to a new object: the old handle must not reach it.
    GameObject& next = app.GetScene().CreateObject("next");
    // With a Base on the new object, a Ref that checked only the slot would return this component
    // instead of null.
    next.AddComponent<Base>();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(ref);
    ref.SetObject(&next);
    EXPECT_EQ(ref.Get(), next.GetComponent<Base>());
}

}  // namespace
