/*
 * Checks that clicking a button runs calls described as data: a target object, a component name,
 * an operation name and an optional argument. The tests put such calls on a button, either
 * directly or by reading JSON into its fields, then click a screen point and compare what the menu
 * recorded. The menu and first button are built in SetUp, which must run before CallTo because
 * that helper dereferences the menu.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Operations.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/UiFixture.h"

namespace {

// Records every operation as text in call order, so one comparison checks which ran, in what
// sequence and with what argument.
class RoomMenu : public Component {
public:
    std::vector<std::string> Calls;
    void StartClicked() { Calls.push_back("start"); }
    void SelectSkin(int32_t skin) { Calls.push_back("skin " + std::to_string(skin)); }
    void Bind(Operations& ops) override {
        ops.Call("StartClicked", &RoomMenu::StartClicked);
        ops.Rpc("SelectSkin", &RoomMenu::SelectSkin, From::Anyone);
    }
};

struct UiCallTest : UiFixture {
    RoomMenu* menu = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Global().Register<RoomMenu>("RoomMenuForUiCallTest");
        // The scope opened in the base SetUp ended when it returned, so creating objects here
        // needs a new one.
        App::Scope scope(app);
        GameObject& holder = app.GetScene().CreateObject("Menu");
        holder.AddComponent<Image>();  // an unrelated component first
        menu = &holder.AddComponent<RoomMenu>();
        // Centred at (100, 100) with size 100 x 50, it spans x 50 to 150 and y 75 to 125, so a
        // click at (100, 100) hits it.
        button = &Element("Start", canvas, {100, 100}, {100, 50}).AddComponent<Button>();
    }
    UiCall CallTo(std::string component, std::string operation) {
        UiCall call;
        call.Target.Set(&menu->GetGameObject());
        call.Component = std::move(component);
        call.Operation = std::move(operation);
        return call;
    }
};

TEST_F(UiCallTest, ClickReachesTheOperationBoundByName) {
    button->OnClick().Calls().push_back(CallTo("RoomMenuForUiCallTest", "StartClicked"));
    UiCall withSkin = CallTo("", "SelectSkin");  // any component that binds the name
    withSkin.Argument = UiArgument::Int;
    withSkin.IntValue = 3;
    button->OnClick().Calls().push_back(withSkin);
    std::vector<std::string> order;
    // Copies the record while the click is being handled; had this listener run before the data
    // calls, the copy would lack their entries.
    button->OnClick().AddListener([&] { order = menu->Calls; });
    Click({100, 100});
    EXPECT_EQ(menu->Calls, (std::vector<std::string>{"start", "skin 3"}));
    EXPECT_EQ(order, menu->Calls);  // data calls run before code listeners
}

TEST_F(UiCallTest, UnresolvableCallsAreLoggedAndSkipped) {
    UiCall wrongArgument = CallTo("", "SelectSkin");  // needs an int
    // The menu object does have an Image, so this fails on the binding and not on a missing
    // component.
    UiCall wrongComponent = CallTo("Image", "StartClicked");
    UiCall noTarget = CallTo("", "StartClicked");
    noTarget.Target.Set(nullptr);
    UiCall good = CallTo("", "StartClicked");
    // The valid call comes last to show that three failures before it don't stop the list.
    button->OnClick().Calls() = {wrongArgument, wrongComponent, noTarget, good};
    LogCapture log;
    Click({100, 100});
    EXPECT_THAT(log.Errors(),
                ErrorsAre({"object \"Menu\" has no component (any) binding \"SelectSkin\" without "
                           "arguments",
                           "object \"Menu\" has no component \"Image\" binding \"StartClicked\"",
                           "UI call \"StartClicked\": no target object"}));
    EXPECT_EQ(menu->Calls, std::vector<std::string>{"start"});
}

// Sets a component's declared fields from a JSON object and resolves references by path, as
// the scene loader does.
class JsonFields : public FieldVisitor, public RefResolver {
public:
    JsonFields(nlohmann::json data, Scene& scene) : _data(std::move(data)), _scene(&scene) {}
    std::vector<std::string> Errors;

    GameObject* FindObject(std::string_view path) override { return _scene->Find(path); }
    bool TemplateExists(std::string_view) override { return false; }

protected:
    // A field with no entry in the JSON keeps its current value.
    void Visit(std::string_view name, const Access& access) override {
        auto it = _data.find(std::string(name));
        if (it == _data.end()) {
            return;
        }
        // Braced initialisers are evaluated left to right, so the value is read before its
        // references are resolved, and errors from both steps are kept.
        for (auto error : {access.Read(*it), access.Resolve(*this)}) {
            if (error) {
                Errors.push_back(*error);
            }
        }
    }

private:
    nlohmann::json _data;
    Scene* _scene;
};

TEST_F(UiCallTest, ButtonBuiltFromDataCallsItsOperation) {
    RegisterUiComponents(ComponentRegistry::Global());
    App::Scope scope(app);
    // Spans 450 to 550 on both axes, clear of the button from SetUp, so the click tests only this
    // one.
    GameObject& object = Element("Skin2", canvas, {500, 500}, {100, 100});
    Component& made = object.AddComponent(ComponentRegistry::Global().Create("Button"));
    JsonFields data(nlohmann::json::parse(R"({"_onClick": [{
        "Target": "Menu", "Component": "RoomMenuForUiCallTest", "Operation": "SelectSkin",
        "Argument": 1, "IntValue": 2}]})"),
                    app.GetScene());
    made.Fields(data);
    EXPECT_TRUE(data.Errors.empty());
    Click({500, 500});
    EXPECT_EQ(menu->Calls, std::vector<std::string>{"skin 2"});
}

}  // namespace
