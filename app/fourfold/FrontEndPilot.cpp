/*
 * Steps through the main menu by looking at which panel is on screen, not by remembering where it
 * got to. Tick lets one step through per reaction time and hands it to the method for the visible
 * panel, which presses a button or fills a field through the scripted input. A few flags record
 * choices already made, so that later steps move on to the next one. Once the failure text is set,
 * no further step is taken.
 */
#include "app/fourfold/FrontEndPilot.h"

#include "app/fourfold/GameSimulation.h"
#include "lobby/CurrentRoomMenu.h"
#include "lobby/GamePropertiesMenu.h"
#include "lobby/SessionController.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/Network.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

// These paths must match the object names in the main menu scene. With a path that finds nothing,
// Shows returns false and Tick skips that panel without setting a failure.
constexpr const char* WelcomePanel = "Canvas/WelcomePanel";
constexpr const char* LoginPanel = "Canvas/LoginPanel";
constexpr const char* JoinPanel = "Canvas/JoinPanel";
constexpr const char* RoomPanel = "Canvas/RoomPanel";
constexpr const char* PopupBox = "Canvas/Popup/Box";
constexpr const char* PopupMessage = "Canvas/Popup/Box/Message";

void ClickCentre(GameObject& object, ScriptedInput& input) {
    if (const auto* rect = object.GetComponent<UiRect>()) {
        // A box with Min (100, 40) and Size (200, 60) is clicked at (200, 70).
        const UiBox box = rect->ScreenBox();
        input.Click(box.Min + box.Size * 0.5f);
    }
}

// Clicks the input field under `panel` and, once it has the focus, types `text` in place of
// what it holds. True when the text is typed.
bool TypeInto(Scene& scene, const char* panel, ScriptedInput& input, const std::string& text) {
    GameObject* root = scene.Find(panel);
    InputField* field = root != nullptr ? root->GetComponentInChildren<InputField>() : nullptr;
    if (field == nullptr || !field->Operable()) {
        return false;
    }
    // Typing takes at least two calls: one clicks the field and returns false, and a later one
    // finds it focused and types. Callers therefore repeat the call on later ticks until the text
    // is in.
    if (!field->IsFocused()) {
        ClickCentre(field->GetGameObject(), input);
        return false;
    }
    field->SetText("");  // select all and delete
    input.Type(text);
    return true;
}

}  // namespace

FrontEndPilot::FrontEndPilot(App& app, Options options)
    : _app(&app), _options(std::move(options)) {}

bool FrontEndPilot::ClickButton(const Scene& scene, std::string_view operation,
                                ScriptedInput& input, const int* argument) {
    for (Button* button : scene.FindObjectsOfType<Button>()) {
        if (!button->Operable()) {
            continue;
        }
        // Without an argument the operation name alone decides. With one, the call must also carry
        // an int of that value, which tells apart buttons that share an operation, such as those
        // of the skins.
        for (const UiCall& call : button->OnClick().Calls()) {
            if (call.Operation == operation &&
                (argument == nullptr ||
                 (call.Argument == UiArgument::Int && call.IntValue == *argument))) {
                ClickCentre(button->GetGameObject(), input);
                return true;
            }
        }
    }
    return false;
}

bool FrontEndPilot::Shows(const char* path) const {
    GameObject* object = _app->GetScene().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

void FrontEndPilot::Tick(float dt) {
    App::Scope scope(*_app);
    // Time starts at 0 and so does the next action, so the first tick acts at once. If that is at
    // 0.1, the next step comes no earlier than 0.4.
    _now += dt;
    if (_now < _nextActionAt || !_failure.empty()) {
        return;
    }
    // Set before the step runs, so that a step may replace it with a longer wait, as EnterRoom
    // does. The wait also applies when the step found nothing to press.
    _nextActionAt = _now + ReactionSeconds;
    Scene& scene = _app->GetScene();
    ScriptedInput& input = GameSimulation::InputOf(*_app);
    if (Shows(WelcomePanel)) {
        ClickButton(scene, "ShowLoginPanel", input);
    } else if (Shows(LoginPanel)) {
        Login(scene, input);
    } else if (Shows(JoinPanel)) {
        EnterRoom(scene, input);
    } else if (Shows(RoomPanel)) {
        PlayRoom(scene, input);
    }
}

void FrontEndPilot::Login(Scene& scene, ScriptedInput& input) {
    // A popup here ends the run, unlike in EnterRoom, where it is closed and the join tried again.
    if (Shows(PopupBox)) {
        // The login refused the nickname (or the connection failed with a message).
        GameObject* message = scene.Find(PopupMessage);
        const Text* text = message != nullptr ? message->GetComponent<Text>() : nullptr;
        _failure = "the login said: " + (text != nullptr ? text->GetText() : std::string("?"));
        return;
    }
    // The nickname is typed once, and the login button is pressed on later steps for as long as
    // this panel stays up.
    if (!_typed) {
        _typed = TypeInto(scene, LoginPanel, input, _options.Nickname);
        return;
    }
    ClickButton(scene, "LoginClicked", input);
}

void FrontEndPilot::EnterRoom(Scene& scene, ScriptedInput& input) {
    if (Shows(PopupBox)) {
        // A failed join says why; a person reads it, closes it and tries again.
        ClickButton(scene, "Close", input);
        return;
    }
    switch (_options.Mode) {
        case Way::Bots:
            ClickButton(scene, "PlayWithBotsClicked", input);
            return;
        case Way::Create:
            ClickButton(scene, "CreateFriendsClicked", input);
            return;
        case Way::Random:
            ClickButton(scene, "PlayRandomClicked", input);
            return;
        case Way::Join:
            break;
    }
    GameObject* panel = scene.Find(JoinPanel);
    InputField* field = panel != nullptr ? panel->GetComponentInChildren<InputField>() : nullptr;
    // Comparing with the field's own text means the code is typed again if the field has lost it,
    // and not typed at all if it already matches.
    if (field != nullptr && field->GetText() != _options.Code) {
        TypeInto(scene, JoinPanel, input, _options.Code);
        return;
    }
    // The count goes up only when the button was there to click. Clicks 1 to 30 pass, and the 31st
    // sets the failure.
    if (ClickButton(scene, "ConnectFriendsClicked", input) && ++_joinAttempts > MaxJoinAttempts) {
        _failure = "no room \"" + _options.Code + "\" to join";
    }
    _nextActionAt = _now + 1.0;  // a failed join restores the button; try again a second later
}

void FrontEndPilot::PlayRoom(Scene& scene, ScriptedInput& input) {
    if (!_skinChosen) {
        // The skin buttons may not be on screen yet. In that case this step opens the hero
        // properties and a later one tries the skin again.
        if (!ClickButton(scene, "SelectSkinButtonClicked", input, &_options.Skin)) {
            ClickButton(scene, "OpenHeroPropertiesClicked", input);
        } else {
            _skinChosen = true;
        }
        return;
    }
    // Members who are not the master stop here. Readiness is checked first so that a member who is
    // already ready does not press the button again.
    if (!Network::IsMasterClient()) {
        auto* menu = scene.FindObjectOfType<CurrentRoomMenu>();
        if (menu != nullptr && !menu->IsReady()) {
            ClickButton(scene, "ReadyClicked", input);
        }
        return;
    }
    // With Games at 0 this block is skipped and the match keeps its default number.
    if (!_gamesChosen && _options.Games > 0) {
        if (ClickButton(scene, "SelectGamesNumberButtonClicked", input, &_options.Games)) {
            _gamesChosen = true;
        } else if (auto* chooser = scene.FindObjectOfType<GamePropertiesMenu>()) {
            // The chooser offers no button for this number: make its choice directly.
            chooser->SelectGamesNumberButtonClicked(_options.Games);
            _gamesChosen = true;
        } else {
            ClickButton(scene, "OpenGamePropertiesClicked", input);
        }
        return;
    }
    NetworkRoom* room = Network::CurrentRoom();
    // Start is pressed again on each later step while the room panel still shows and these
    // conditions hold.
    if (room != nullptr && room->PlayerCount() >= _options.WaitPlayers &&
        SessionController::AreEverybodyReady()) {
        ClickButton(scene, "StartClicked", input);
    }
}
