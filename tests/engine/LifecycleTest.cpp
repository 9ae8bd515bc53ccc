/*
 * Drives an App by hand, one Step per frame, and checks what its objects do and in which order.
 * Recorder components append each hook call to one global list, which the tests compare with the
 * expected sequence and clear between phases; other tests look at handles, lookups, transforms and
 * per-app values. Steps of 0 seconds keep FixedUpdate out of the lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/App.h"

namespace {

// Shared by all tests in the process; the fixture's SetUp empties it so that no test sees
// another's events.
std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string label = "r") : _label(std::move(label)) {}
    void Awake() override { events.push_back(_label + ".Awake"); }
    void OnEnable() override { events.push_back(_label + ".OnEnable"); }
    void Start() override { events.push_back(_label + ".Start"); }
    void FixedUpdate() override { events.push_back(_label + ".FixedUpdate"); }
    void Update() override { events.push_back(_label + ".Update"); }
    void OnDisable() override { events.push_back(_label + ".OnDisable"); }
    void OnDestroy() override { events.push_back(_label + ".OnDestroy"); }

private:
    std::string _label;
};

class Quiet : public Component {};

struct Fixture : ::testing::Test {
    App app{App::Options{"test", 1}};
    // The scene object stays the same across loads, so this reference holds after LoadSceneNow;
    // its contents and name change.
    Scene& scene = app.GetScene();
    void SetUp() override { events.clear(); }
};

TEST_F(Fixture, HooksRunInDocumentedOrder) {
    GameObject* object = nullptr;
    {
        App::Scope scope(app);
        object = &scene.CreateObject("a");
        object->AddComponent<Recorder>("a");
    }
    // A step of 0.02 s is long enough for exactly one FixedUpdate, which runs after Start and
    // before Update.
    app.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                                "a.Update"}));
    events.clear();
    {
        App::Scope scope(app);
        object->Destroy();
    }
    app.Step(0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Fixture, SceneLoadAwakesEverythingBeforeAnyStart) {
    app.SetSceneSource([](App&, const std::string& name, Scene& s) {
        if (name != "Two") {
            return false;
        }
        s.CreateObject("x").AddComponent<Recorder>("x");
        s.CreateObject("y").AddComponent<Recorder>("y");
        return true;
    });
    EXPECT_TRUE(app.LoadSceneNow("Two"));
    app.Step(0.0f);
    // The Starts wait until both objects are awake and enabled, and both come before the first
    // Update.
    EXPECT_EQ(events, (std::vector<std::string>{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable",
                                                "x.Start", "y.Start", "x.Update", "y.Update"}));
    EXPECT_EQ(scene.Name(), "Two");
}

// Updates that a hook pass runs on follow the scene's objects as they come and go: an object
// that gains its first updating component between frames, one made between frames, one
// destroyed; and a scene loaded at once from inside an update ends that pass.
TEST_F(Fixture, UpdatesFollowObjectsAddedAndRemovedBetweenFrames) {
    App::Scope scope(app);
    scene.CreateObject("a").AddComponent<Recorder>("a");
    GameObject& bare = scene.CreateObject("b");
    bare.AddComponent<Quiet>();
    // This frame runs while `b` has nothing to update, so that the component added below has to
    // bring it into later update passes.
    app.Step(0.0f);
    events.clear();

    bare.AddComponent<Recorder>("b");
    GameObject& c = scene.CreateObject("c");
    c.AddComponent<Recorder>("c");
    app.Step(0.0f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "b.Start",
                                        "c.Start", "a.Update", "b.Update", "c.Update"}));
    events.clear();

    bare.Destroy();
    app.Step(0.0f);
    app.Step(0.0f);
    // `b` gets no further Update; its OnDisable and OnDestroy come after the updates of the
    // others, and the second frame shows that nothing of it is left.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "c.Update", "b.OnDisable",
                                                "b.OnDestroy", "a.Update", "c.Update"}));
}

class Loader : public Component {
public:
    void Update() override {
        events.push_back("load");
        // Replaces the scene that this component itself belongs to, while the update pass is still
        // going through that scene.
        GetApp().LoadSceneNow("Next");
    }
};

TEST_F(Fixture, ASceneLoadedAtOnceInAnUpdateEndsThatPass) {
    app.SetSceneSource([](App&, const std::string&, Scene& s) {
        s.CreateObject("n").AddComponent<Recorder>("n");
        return true;
    });
    {
        App::Scope scope(app);
        scene.CreateObject("loader").AddComponent<Loader>();
        // These come after the loader in creation order, so a pass that went on after the load
        // would reach them.
        for (int i = 0; i < 3; ++i) {
            scene.CreateObject("later").AddComponent<Recorder>("later");
        }
    }
    app.Step(0.0f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "later.Update"), 0);
    events.clear();
    app.Step(0.0f);
    // The loader is gone with its scene, so no second load happens. `n` became awake and enabled
    // in the previous frame, before the list was cleared.
    EXPECT_EQ(events, (std::vector<std::string>{"n.Start", "n.Update"}));
}

TEST_F(Fixture, DeactivationDisablesChildrenAndReactivationDoesNotRestart) {
    App::Scope scope(app);
    GameObject& parent = scene.CreateObject("p");
    GameObject& child = scene.CreateObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>("c");
    app.Step(0.0f);
    events.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // A frame with the parent inactive must add nothing: the child was not switched off itself,
    // but it is inactive in the hierarchy.
    app.Step(0.0f);
    parent.SetActive(true);
    app.Step(0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(Fixture, PersistentObjectsSurviveSceneLoads) {
    app.SetSceneSource([](App&, const std::string&, Scene& s) {
        s.CreateObject("scene-object");
        return true;
    });
    app.LoadSceneNow("A");
    Handle kept;
    {
        App::Scope scope(app);
        GameObject& music = scene.CreateObject("music");
        music.DontDestroyOnLoad();
        kept = music.GetHandle();
    }
    // Taken before the second load, which makes a new object of the same name. The old handle must
    // go null and not find the namesake.
    Handle dropped = scene.Find("scene-object")->GetHandle();
    app.LoadSceneNow("B");
    EXPECT_NE(GameObject::FromHandle(kept), nullptr);
    EXPECT_EQ(GameObject::FromHandle(dropped), nullptr);
    EXPECT_NE(scene.Find("scene-object"), nullptr);
}

TEST_F(Fixture, LookupsFollowCreationOrderAndSkipInactive) {
    App::Scope scope(app);
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    GameObject& c = scene.CreateObject("c");
    a.SetTag("Player");
    b.SetTag("Player");
    c.SetTag("Player");
    auto& ra = a.AddComponent<Quiet>();
    b.AddComponent<Quiet>();
    auto& rc = c.AddComponent<Quiet>();
    b.SetActive(false);
    EXPECT_EQ(scene.FindObjectsOfType<Quiet>(), (std::vector<Quiet*>{&ra, &rc}));
    EXPECT_EQ(scene.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(scene.FindObjectsOfType<Quiet>(true).size(), 3u);
    // A disabled component is skipped like one on an inactive object, so the search moves on to
    // `rc`.
    ra.SetEnabled(false);
    EXPECT_EQ(scene.FindObjectOfType<Quiet>(), &rc);
}

TEST_F(Fixture, DestroyTakesChildrenAndHandlesGoNull) {
    App::Scope scope(app);
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.GetTransform());
    Handle childHandle = child.GetHandle();
    EXPECT_EQ(scene.Find("root/child"), &child);
    root.Destroy();
    EXPECT_NE(GameObject::FromHandle(childHandle), nullptr);  // until the end of the frame
    app.Step(0.0f);
    EXPECT_EQ(GameObject::FromHandle(childHandle), nullptr);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(Fixture, ParentAndChildDestroyedInOneFrameAreEachDestroyedOnce) {
    App::Scope scope(app);
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>("child");
    app.Step(0.0f);
    events.clear();
    // The child is now due twice, by its own Destroy and through its parent, yet must get each
    // hook once.
    child.Destroy();
    root.Destroy();
    app.Step(0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(Fixture, DelayedDestroyWaitsForItsTime) {
    App::Scope scope(app);
    GameObject& object = scene.CreateObject("later");
    Handle handle = object.GetHandle();
    object.Destroy(0.5f);
    app.Step(0.25f);
    EXPECT_NE(GameObject::FromHandle(handle), nullptr);
    // 0.25 + 0.25 makes 0.5 exactly, in floating point too, and reaching the time is enough.
    app.Step(0.25f);
    EXPECT_EQ(GameObject::FromHandle(handle), nullptr);
}

TEST(TransformTest, WorldValuesFollowParentsAndReparentingKeepsWorldPosition) {
    App app(App::Options{"t", 1});
    App::Scope scope(app);
    GameObject& parent = app.GetScene().CreateObject("p");
    GameObject& child = app.GetScene().CreateObject("c");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(90.0f);
    child.GetTransform().SetPosition({10, 2, 0});
    uint64_t before = child.GetTransform().Version();
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_NEAR(child.GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().Position().y, 2.0f, 1e-4f);
    // In the world the child lies (0, 2) from the parent; turned back by the parent's 90 degrees
    // that is (2, 0), hence a local x of 2.
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 2.0f, 1e-4f);
    // Translate moves along the world axes: the parent's own x axis points along world y here, yet
    // the child's x grows by 1.
    parent.GetTransform().Translate({1, 0, 0});
    EXPECT_NEAR(child.GetTransform().Position().x, 11.0f, 1e-4f);
    EXPECT_GT(child.GetTransform().Version(), before);
    // The child has to become a root first, or hanging its parent below it would already be a
    // cycle.
    child.GetTransform().SetParent(nullptr);
    parent.GetTransform().SetParent(&child.GetTransform());
    EXPECT_EQ(parent.GetTransform().Parent(), &child.GetTransform());
    child.GetTransform().SetParent(&parent.GetTransform());  // a cycle: refused
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
}

// A per-app value whose making asks for other per-app values, of types first seen then.
struct Asked {
    int Value = 7;
};
struct Asking {
    // Needs a current app, and asks it for another value while this one is still being made.
    Asking() : First(&App::Require().State<Asked>()) {}
    Asked* First;
};

TEST(AppStateTest, EachAppKeepsOneOfEachAndMakingOneMayAskForAnother) {
    App one{App::Options{"one", 1}};
    App two{App::Options{"two", 2}};
    App::Scope scope(one);
    Asking& asking = one.State<Asking>();
    // The pointer was taken before `asking` was finished, so storing the outer value must not move
    // or replace the inner one.
    EXPECT_EQ(asking.First, &one.State<Asked>());
    EXPECT_EQ(&asking, &one.State<Asking>());
    EXPECT_EQ(asking.First->Value, 7);
    two.State<Asked>().Value = 3;
    EXPECT_EQ(one.State<Asked>().Value, 7);
    EXPECT_NE(&two.State<Asked>(), &one.State<Asked>());
}

}  // namespace
