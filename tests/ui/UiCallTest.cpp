#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/ui/Button.h"
#include "tests/ui/UiFixture.h"

namespace {

class RoomMenu : public Component {
public:
    std::vector<std::string> Calls;
    void StartClicked() { Calls.push_back("start"); }
    void SelectSkin(int32_t skin) { Calls.push_back("skin " + std::to_string(skin)); }
    void Bind(Operations& ops) override {
        ops.Call("StartClicked", &RoomMenu::StartClicked);
        ops.Rpc("SelectSkin", &RoomMenu::SelectSkin);
    }
};

struct UiCallTest : UiFixture {
    RoomMenu* menu = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Global().Register<RoomMenu>("RoomMenuForUiCallTest");
        App::Scope scope(app);
        GameObject& holder = app.GetScene().CreateObject("Menu");
        holder.AddComponent<Image>();  // an unrelated component first
        menu = &holder.AddComponent<RoomMenu>();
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
    button->OnClick().AddListener([&] { order = menu->Calls; });
    Click({100, 100});
    EXPECT_EQ(menu->Calls, (std::vector<std::string>{"start", "skin 3"}));
    EXPECT_EQ(order, menu->Calls);  // data calls run before code listeners
}

TEST_F(UiCallTest, UnresolvableCallsAreLoggedAndSkipped) {
    UiCall wrongArgument = CallTo("", "SelectSkin");  // needs an int
    UiCall wrongComponent = CallTo("Image", "StartClicked");
    UiCall noTarget = CallTo("", "StartClicked");
    noTarget.Target.Set(nullptr);
    UiCall good = CallTo("", "StartClicked");
    button->OnClick().Calls() = {wrongArgument, wrongComponent, noTarget, good};
    size_t errors = Log::ErrorCount();
    Click({100, 100});
    EXPECT_EQ(Log::ErrorCount(), errors + 3);
    EXPECT_EQ(menu->Calls, std::vector<std::string>{"start"});
}

}  // namespace
