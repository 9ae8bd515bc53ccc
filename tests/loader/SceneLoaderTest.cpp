/*
 * Checks that JSON scenes and templates become live objects, that bad data is refused with a
 * precise error, and that the asset root is found on disk. A loader test gets a fresh App from its
 * fixture, points a SceneLoader at a folder through Install, loads a scene or instantiates a
 * template, and then inspects the scene or the loader's error list. Install has to come before the
 * load. Wrong inputs are rows of one table, each run as a test of its own against files written
 * for it. Movers record what they saw in Awake, which lets the tests check the order of filling
 * fields and waking.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/SceneLoader.h"
#include "tests/device/TempFolder.h"
#include "tests/loader/TempAssets.h"
#include "tests/loader/TestComponents.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFixture(const std::string& path) {
    std::ifstream in(std::string(LOADER_FIXTURES) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LoaderTest : ::testing::Test {
    // Has to stay declared before scene, which is initialised from it.
    App app{App::Options{"loader", 1}};
    // Bound once and still read after loads and fallbacks, so the tests rely on the App refilling
    // this same Scene object.
    Scene& scene = app.GetScene();
    void SetUp() override {
        RegisterTestComponents();
        // The counter is static and outlives a test, so without the reset the counts of an earlier
        // test would leak into this one.
        TestMover::AwakeCount = 0;
    }
    SceneLoader& Install(const std::string& root) {
        SceneLoader& loader = SceneLoader::Install(app, root);
        // Only the log output is switched off; failures still reach Errors(), which the tests
        // read.
        loader.SetLogErrors(false);
        return loader;
    }
    template <class T>
    T* At(const std::string& path) {
        // A path without an object gives null, so a caller that is not sure of the path checks
        // before it dereferences.
        GameObject* object = scene.Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(LoaderTest, SceneSetsPropertiesAndResolvesPathsInTheTermsOfEachFile) {
    SceneLoader& loader = Install(LOADER_FIXTURES);
    // The message is evaluated only when the assertion fails, so front() is not called on the
    // empty list of a good load.
    ASSERT_TRUE(app.LoadSceneNow("Level")) << loader.Errors().front().ToString();

    GameObject* world = scene.Find("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Tag(), "Respawn");
    EXPECT_EQ(world->Layer(), 3);
    EXPECT_EQ(world->GetTransform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(world->GetTransform().LocalRotation(), 90.0f);
    EXPECT_EQ(world->GetTransform().LocalScale(), Vector3(2, 3, 1));
    EXPECT_EQ(scene.Find("World/Spot")->GetTransform().LocalPosition(), Vector3(3, 0, 1));

    auto* mover = world->GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->_speed, 5);
    EXPECT_EQ(mover->_direction, Vector2(1, 0));
    EXPECT_EQ(mover->_spawn.Name, "Panel");
    // Three kinds of reference come from paths: _target is the object itself, _counter a component
    // on that object, and _anchor the object's transform.
    EXPECT_EQ(mover->_target.Get(), scene.Find("Canvas/Score"));
    EXPECT_EQ(mover->_counter.Get(), At<TestCounter>("Canvas/Score"));
    EXPECT_EQ(mover->_anchor.Get(), &scene.Find("World/Spot")->GetTransform());
    ASSERT_EQ(mover->_waypoints.size(), 2u);
    EXPECT_EQ(mover->_waypoints[1].Get(), scene.Find("Canvas"));
    EXPECT_EQ(mover->TargetAtAwake, scene.Find("Canvas/Score"))
        << "references resolve before Awake";

    // The instance: its root renamed, a template path resolved below the instance root, an
    // override's path resolved in the scene, a nested template overridden by its includer.
    auto* button = At<TestMover>("Hud/Body/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->_speed, 9);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    // Canvas lies outside the instance, so this path can only have been resolved from the scene,
    // not from the instance root.
    EXPECT_EQ(button->_target.Get(), scene.Find("Canvas"));
    EXPECT_EQ(button->_anchor.Get(), &scene.Find("Hud")->GetTransform());
    EXPECT_EQ(scene.Find("Hud")->GetTransform().LocalPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(At<TestCounter>("Hud/Title")->_count, 3);
    EXPECT_FALSE(At<TestCounter>("Hud/Title")->Enabled());
    EXPECT_EQ(At<TestCounter>("Hud/Badge")->_count, 8);
    EXPECT_EQ(TestMover::AwakeCount, 1) << "the inactive button is not awoken";
}

TEST_F(LoaderTest, TemplateInstancesAreIndependentAndAwakeAfterTheirFields) {
    Install(LOADER_FIXTURES);
    GameObject* first = app.Instantiate("Panel", Vector3(1, 2, 0), 45.0f);
    GameObject* second = app.Instantiate("Panel", Vector3(-1, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // Both panels live in one scene and come from the same template, so each button is looked up
    // from its own root; a scene path could not tell the two apart.
    auto* a = first->GetTransform().Find("Body/Button")->GetGameObject().GetComponent<TestMover>();
    auto* b = second->GetTransform().Find("Body/Button")->GetGameObject().GetComponent<TestMover>();
    // The value is the one recorded during Awake, so 2 shows that the fields were filled first;
    // reading _speed now would not prove the order.
    EXPECT_EQ(a->SpeedAtAwake, 2);
    EXPECT_EQ(b->SpeedAtAwake, 2);
    // Each target has to be the Title of the same instance. A reference resolved once for the
    // template would make both movers point at one object.
    EXPECT_EQ(a->_target.Get(), &first->GetTransform().Find("Title")->GetGameObject());
    EXPECT_EQ(b->_target.Get(), &second->GetTransform().Find("Title")->GetGameObject());
    EXPECT_EQ(a->TargetAtAwake, a->_target.Get());
    // Writing to one copy and reading the other shows that the instances share no field storage.
    a->_speed = 100;
    EXPECT_EQ(b->_speed, 2);
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(first->GetTransform().Rotation(), 45.0f);
    // One mover in each of the two panels.
    EXPECT_EQ(TestMover::AwakeCount, 2);
}

TEST_F(LoaderTest, FailedSceneFallsBackWithoutWakingAnything) {
    Install(LOADER_FIXTURES);
    app.SetFallbackScene("Level");
    app.LoadScene("Broken");
    // LoadScene leaves the work to the next step, and the fallback has to happen within it too.
    // Zero seconds are enough because no time needs to pass.
    app.Step(0.0f);
    EXPECT_EQ(scene.Name(), "Level");
    EXPECT_EQ(scene.Find("A"), nullptr);
    EXPECT_EQ(TestMover::AwakeCount, 1);  // Level's World only
}

// One bad input and the exact place where its error has to be reported. File, Object and Field are
// compared whole, Message only as a substring.
struct BadCase {
    const char* Label;
    // Path relative to the asset root, mapped to the file's content; empty when the load has to
    // fail without any file.
    std::map<std::string, std::string> Files;
    std::string Load;  // scene name, or "template:<name>"
    std::string File;  // expected file, relative to the asset root
    // Path of the object inside the reported file, empty when the error belongs to no object. An
    // instance without a name goes by its template's name: in the cycle case Loop2.json holds L2
    // with a child made from Loop1, giving "L2/Loop1".
    std::string Object;
    // A key such as "layer", a component type, or "Type.field" for a component's field; empty when
    // the whole file is at fault.
    std::string Field;
    std::string Message;  // a part of the expected message
};

// GoogleTest finds this overload by its name and signature and prints the label instead of the
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.Label;
}

// Takes the inside of the array, so several objects would be passed separated by commas.
std::string SceneJson(const std::string& objects) {
    return "{\"objects\": [" + objects + "]}";
}

// Deliberately left open after "fields": a case appends the fields object and then "}]}]}", which
// closes the component, B's component list, B, A's children and A. The mover sits on B, so these
// cases expect the object "A/B".
const char* const MoverWith = R"({"name": "A", "children": [{"name": "B", "components": [
    {"type": "TestMover", "fields": )";

const std::vector<BadCase> BadCases = {
    {"syntax error",
     {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\",, }]}"}},
     "Bad",
     "scenes/Bad.json",
     "",
     "",
     "line 2, column"},
    {"unknown component type",
     {{"scenes/Bad.json", SceneJson(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
     "Bad",
     "scenes/Bad.json",
     "A",
     "Nope",
     "unknown component type"},
    {"unknown field",
     {{"scenes/Bad.json", SceneJson(MoverWith + std::string("{\"_sped\": 1}}]}]}"))}},
     "Bad",
     "scenes/Bad.json",
     "A/B",
     "TestMover._sped",
     "declares _speed"},
    {"wrong value type",
     {{"scenes/Bad.json", SceneJson(MoverWith + std::string("{\"_speed\": \"fast\"}}]}]}"))}},
     "Bad",
     "scenes/Bad.json",
     "A/B",
     "TestMover._speed",
     "expected an integer, got a string"},
    {"dangling reference",
     {{"scenes/Bad.json", SceneJson(MoverWith + std::string("{\"_target\": \"A/C\"}}]}]}"))}},
     "Bad",
     "scenes/Bad.json",
     "A/B",
     "TestMover._target",
     "no object at path \"A/C\""},
    {"reference to an object without the component",
     {{"scenes/Bad.json", SceneJson(MoverWith + std::string("{\"_counter\": \"A\"}}]}]}"))}},
     "Bad",
     "scenes/Bad.json",
     "A/B",
     "TestMover._counter",
     "lacks the referenced component"},
    {"template reference to a missing template",
     {{"scenes/Bad.json", SceneJson(MoverWith + std::string("{\"_spawn\": \"Ghost\"}}]}]}"))}},
     "Bad",
     "scenes/Bad.json",
     "A/B",
     "TestMover._spawn",
     "no template named \"Ghost\""},
    {"unknown template",
     {{"scenes/Bad.json", SceneJson(R"({"template": "Missing", "name": "M"})")}},
     "Bad",
     "scenes/Bad.json",
     "M",
     "template",
     "no template named \"Missing\""},
    {"template cycle",
     {{"scenes/Bad.json", SceneJson(R"({"template": "Loop1"})")},
      {"templates/Loop1.json", R"({"template": "Loop2"})"},
      {"templates/Loop2.json", R"({"name": "L2", "children": [{"template": "Loop1"}]})"}},
     "Bad",
     "templates/Loop2.json",
     "L2/Loop1",
     "template",
     "Loop1 -> Loop2 -> Loop1"},
    {"bad layer",
     {{"scenes/Bad.json", SceneJson(R"({"name": "A", "layer": 40})")}},
     "Bad",
     "scenes/Bad.json",
     "A",
     "layer",
     "0..31, got 40"},
    {"misspelt object key",
     {{"scenes/Bad.json", SceneJson(R"({"name": "A", "positon": [1, 2]})")}},
     "Bad",
     "scenes/Bad.json",
     "A",
     "positon",
     "unknown key"},
    {"override of a missing object",
     {{"scenes/Bad.json", SceneJson(R"({"template": "T", "overrides": {"Nope": {}}})")},
      {"templates/T.json", R"({"name": "T"})"}},
     "Bad",
     "scenes/Bad.json",
     "T",
     "overrides",
     "no object \"Nope\""},
    {"override of a missing component",
     {{"scenes/Bad.json", SceneJson(R"({"template": "T", "overrides": {"": {"TestMover": {}}}})")},
      {"templates/T.json", R"({"name": "T"})"}},
     "Bad",
     "scenes/Bad.json",
     "T",
     "TestMover",
     "has no TestMover"},
    {"template paths start below its root",
     {{"templates/T.json",
       R"({"name": "T", "components": [{"type": "TestMover", "fields": {"_target": "T"}}]})"}},
     "template:T",
     "templates/T.json",
     "T",
     "TestMover._target",
     "start below its root"},
    {"scene file that is not an object",
     {{"scenes/Bad.json", "[1, 2]"}},
     "Bad",
     "scenes/Bad.json",
     "",
     "objects",
     "a scene file holds"},
    {"missing scene file", {}, "Absent", "scenes/Absent.json", "", "", "cannot read"},
    {"scene name that leaves its folder",
     {},
     "../Bad",
     "scenes/../Bad.json",
     "",
     "",
     "not a valid scene name"},
};

class BadDataTest : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Writes the row's files, loads what the row names and compares the first error, then checks that
// the failure left nothing behind.
TEST_P(BadDataTest, NamesFileObjectAndFieldAndBuildsNothing) {
    const BadCase& c = GetParam();
    TempAssets assets(c.Files);
    SceneLoader& loader = Install(assets.Root());
    // rfind with position 0 tests for a prefix. "template:" has 9 characters, so "template:T"
    // instantiates "T"; other rows are loaded as scenes.
    bool loaded = c.Load.rfind("template:", 0) == 0
                      ? app.Instantiate(c.Load.substr(9), Vector3()) != nullptr
                      : app.LoadSceneNow(c.Load);
    EXPECT_FALSE(loaded);
    // Has to be fatal, since front() on an empty list is undefined.
    ASSERT_FALSE(loader.Errors().empty());
    const LoadError& error = loader.Errors().front();
    EXPECT_EQ(error.File, assets.Root() + "/" + c.File) << error.ToString();
    EXPECT_EQ(error.Object, c.Object) << error.ToString();
    EXPECT_EQ(error.Field, c.Field) << error.ToString();
    EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.ToString();
    // A step gives objects or wake-ups that were still queued the chance to appear before the
    // scene is checked.
    app.Step(0.0f);
    EXPECT_TRUE(scene.Objects().empty());
    EXPECT_EQ(TestMover::AwakeCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDataTest, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<BadCase>& test) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so "syntax error" becomes "syntax_error". Two labels
                             // that differ only in punctuation would clash.
                             std::string name = test.param.Label;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST_F(LoaderTest, GarbageNeverCrashes) {
    const std::string level = ReadFixture("scenes/Level.json");
    // The templates are intact, so a refusal comes from the damaged scene file and not from a
    // missing template.
    TempAssets assets({{"templates/Panel.json", ReadFixture("templates/Panel.json")},
                       {"templates/Badge.json", ReadFixture("templates/Badge.json")}});
    // Every cut of a good file, then bytes that are not JSON at all.
    std::vector<std::string> inputs;
    // Starts with an empty file and stops short of the full length, so the complete text is not
    // among the inputs. Steps of three bytes keep the number of loads down.
    for (size_t length = 0; length < level.size(); length += 3) {
        inputs.push_back(level.substr(0, length));
    }
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once: 3 raw bytes, the brace and 9 characters of the quoted word make 13.
    inputs.push_back(std::string("\0\xff\xfe{\"objects\"", 13));
    // A parser that recursed for each bracket without a limit could exhaust the stack here.
    inputs.push_back(std::string(100000, '['));
    for (const std::string& input : inputs) {
        assets.Write("scenes/Level.json", input);
        // A new App for each input keeps the objects and errors of one load out of the next. The
        // component types were registered once in SetUp.
        App scratch(App::Options{"scratch", 1});
        SceneLoader& loader = SceneLoader::Install(scratch, assets.Root());
        loader.SetLogErrors(false);
        EXPECT_FALSE(scratch.LoadSceneNow("Level"));
        EXPECT_FALSE(loader.Errors().empty());
    }
}

TEST_F(LoaderTest, HostileNestingAndMultiplyingTemplatesAreRefused) {
    std::string deep = "{\"name\": \"x\"}";
    // 200 wraps around the innermost object give 201 levels, well past the limit of 64.
    for (int i = 0; i < 200; ++i) {
        deep = "{\"name\": \"x\", \"children\": [" + deep + "]}";
    }
    // Each level includes the next ten times: a million objects from six small files.
    std::map<std::string, std::string> files = {
        {"scenes/Deep.json", SceneJson(deep)},
        {"scenes/Many.json", SceneJson("{\"template\": \"M0\"}")},
        {"templates/M6.json", "{}"}};
    // M0 to M5 each hold ten of the next, and M6 is the leaf. The nesting is only seven deep and
    // has no cycle, so just the object count can stop it: down to M4 there are 1 + 10 + 100 + 1000
    // + 10000 = 11111 objects, and the M5 level passes 20000.
    for (int i = 0; i < 6; ++i) {
        std::string child = "{\"template\": \"M" + std::to_string(i + 1) + "\"}";
        std::string children = child;
        // Starts at 1 because the list already holds one child; nine more make ten, without a
        // trailing comma.
        for (int k = 1; k < 10; ++k) {
            children += ", " + child;
        }
        files["templates/M" + std::to_string(i) + ".json"] = "{\"children\": [" + children + "]}";
    }
    TempAssets assets(files);
    SceneLoader& loader = Install(assets.Root());
    EXPECT_FALSE(app.LoadSceneNow("Deep"));
    EXPECT_NE(loader.Errors().front().Message.find("deeper than 64"), std::string::npos);
    EXPECT_FALSE(app.LoadSceneNow("Many"));
    // The same loader is used again, so the error of the Deep load must no longer be at the front.
    EXPECT_NE(loader.Errors().front().Message.find("more than 20000"), std::string::npos);
}

TEST(AssetRoot, EnvironmentFirstThenTheNearestFolderAboveTheExecutable) {
    TempFolder install;
    const std::filesystem::path root = install.Path();
    std::filesystem::create_directories(root / "assets" / "scenes");
    std::filesystem::create_directories(root / "build" / "assets");  // no scenes: not a root
    // Only the path matters; no file is created there, and its folder does not exist yet either.
    const std::filesystem::path executable = root / "build" / "app" / "fourfold";
    // The environment's value is returned as given, although the test never creates that folder.
    EXPECT_EQ(AssetDatabase::FindRoot("/somewhere/assets", executable), "/somewhere/assets");
    // The search climbs from build/app, passes over build/assets because it has no scenes folder,
    // and ends at the top.
    EXPECT_EQ(AssetDatabase::FindRoot(nullptr, executable), (root / "assets").string());
    EXPECT_EQ(AssetDatabase::FindRoot("", executable), (root / "assets").string());
    // A root right beside the executable now wins over the one found before, as the nearest comes
    // first.
    std::filesystem::create_directories(root / "build" / "app" / "assets" / "scenes");
    EXPECT_EQ(AssetDatabase::FindRoot(nullptr, executable),
              (root / "build" / "app" / "assets").string());
    // With neither a variable nor an executable path, the relative folder is the last resort.
    EXPECT_EQ(AssetDatabase::FindRoot(nullptr, {}), "assets");
}

// An installed game (<prefix>/bin/fourfold) finds <prefix>/share/fourfold; a checkout's assets
// above the executable come first.
TEST(AssetRoot, TheInstalledLayoutIsFoundBesideTheBinFolder) {
    TempFolder install;
    const std::filesystem::path prefix = install.Path() / "usr";
    std::filesystem::create_directories(prefix / "share" / "fourfold" / "scenes");
    const std::filesystem::path executable = prefix / "bin" / "fourfold";
    EXPECT_EQ(AssetDatabase::FindRoot(nullptr, executable),
              (prefix / "share" / "fourfold").string());
    // These assets lie further up than the installed share folder and still win, so the whole
    // climb has to come before the installed layout is tried.
    std::filesystem::create_directories(install.Path() / "assets" / "scenes");
    EXPECT_EQ(AssetDatabase::FindRoot(nullptr, executable), (install.Path() / "assets").string());
}

}  // namespace
