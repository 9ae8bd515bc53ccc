/*
 * Drives the login side of the main menu as a player would and checks the panels, labels and
 * stored preferences that result. The menu tests add a client, which loads the menu scene, then
 * type, click and advance simulated frames before they look at the outcome. Preferences outlive a
 * scene load, so several tests write them and load the scene again to see how the menu opens with
 * them. The last test needs no client: it compares the localisation files on disk with the English
 * table.
 */
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "lobby/LoginMenu.h"
#include "lobby/PopupMessageController.h"
#include "match/OnlinePlayer.h"
#include "platform/input/KeyCode.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "tests/lobby/MenuFixture.h"

namespace {

using LoginMenuTest = MenuFixture;

// The nickname cases as a player types them: what the login does, what is stored, what the
// greeting shows.
TEST_F(LoginMenuTest, NicknameCases) {
    // Connecting and showing a pop-up are separate outcomes, because empty text does neither.
    struct Case {
        const char* typed;
        bool connects;
        const char* popupKey;  // "" for no pop-up
    };
    // Length is judged on the raw text, tags included: "<size=90>Bob</size>" is 9 + 3 + 7 = 19
    // characters and is refused like the 19 of "SuperLongNickname17", while "<b>Bo</b>" has 9 and
    // passes. Three spaces count as a nickname; only the empty text is ignored silently.
    const Case cases[] = {
        {"", false, ""},
        {"   ", true, ""},
        {"L0s3r", false, "login-error-message-bad-words"},
        {"SuperLongNickname17", false, "login-error-message-nickname-too-long"},
        {"<size=90>Bob</size>", false, "login-error-message-nickname-too-long"},
        {"<b>Bo</b>", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        App& app = AddClient(c.typed);
        App::Scope scope(app);
        // Written after AddClient has loaded the scene but before its first frame, so the prefill
        // has to read the preference during that frame.
        Preferences::Of(app).SetString(LoginMenu::SavedNicknameKey, "Earlier");
        // The field cuts typing at the length limit; without that cut the check refuses.
        Run(Frame);  // the saved nickname is prefilled; the player clears it
        InputField* field =
            Find(app, "Canvas/LoginPanel/NicknameInput")->GetComponent<InputField>();
        EXPECT_EQ(field->GetText(), "Earlier");
        field->SetText("");
        field->SetCharacterLimit(0);
        Type(app, "Canvas/LoginPanel/NicknameInput", c.typed);
        Click(app, "Canvas/LoginPanel/LoginButton");
        // The result is dropped on purpose: refused nicknames use up the full two seconds, which
        // gives a wrong login time to show itself before the checks.
        RunUntil([&] { return Shows(app, "Canvas/JoinPanel"); }, 2.0f);
        EXPECT_EQ(Shows(app, "Canvas/JoinPanel"), c.connects);
        // "Earlier" tells a refused nickname that left the preference alone from one that
        // overwrote it. An accepted one is stored exactly as typed, spaces and tags included.
        EXPECT_EQ(Preferences::Of(app).GetString(LoginMenu::SavedNicknameKey),
                  c.connects ? c.typed : "Earlier");
        EXPECT_EQ(Shows(app, Popup), *c.popupKey != '\0');
        if (*c.popupKey != '\0') {
            EXPECT_EQ(TextOf(app, PopupText), Localisation::Of(app).Get(c.popupKey));
            // A refusal must leave the button usable, or the player could not try another
            // nickname.
            EXPECT_TRUE(
                Find(app, "Canvas/LoginPanel/LoginButton")->GetComponent<Button>()->Interactable());
        }
        if (c.connects) {
            EXPECT_EQ(TextOf(app, "Canvas/JoinPanel/Greeting"),
                      Localisation::Of(app).Get("hi") + ", " + c.typed + "!");
            // The text comparison above passes whether or not tags are interpreted, so the plain
            // text setting is checked on its own.
            EXPECT_TRUE(Find(app, "Canvas/JoinPanel/Greeting")->GetComponent<Text>()->PlainText());
            EXPECT_EQ(Client(app).LocalPlayer().NickName(), c.typed);
        }
    }
}

TEST_F(LoginMenuTest, TypedNicknameIsRememberedAndPrefilledNextTime) {
    App& app = AddClient("first");
    LogIn(app, "Robin");
    EXPECT_TRUE(TextOf(app, "Canvas/Version").starts_with("v."));
    // This client never logs in. Its first menu has already run a frame without a saved nickname,
    // so the scene is loaded again after the preference is set.
    App& again = AddClient("second");
    Run(Frame);
    App::Scope scope(again);
    Preferences::Of(again).SetString(LoginMenu::SavedNicknameKey, "Robin");
    ASSERT_TRUE(again.LoadSceneNow("MainMenuScene"));
    Run(Frame);
    EXPECT_EQ(Find(again, "Canvas/LoginPanel/NicknameInput")->GetComponent<InputField>()->GetText(),
              "Robin");
    // Without a login the version label holds only a dash; the first client's label began with
    // "v." once it had logged in.
    EXPECT_EQ(TextOf(again, "Canvas/Version"), "-");
}

TEST_F(LoginMenuTest, FirstLaunchShowsTheWelcomePanelOnce) {
    // Passing false leaves the first launch preference unset, which is what brings up the welcome
    // panel.
    App& app = AddClient("new", false);
    Run(Frame);
    EXPECT_TRUE(Shows(app, "Canvas/WelcomePanel"));
    EXPECT_FALSE(Shows(app, "Canvas/LoginPanel"));
    {
        App::Scope scope(app);
        // The preference is already set after one frame, before Continue is clicked, so leaving
        // the game on the welcome panel still counts as having seen it.
        EXPECT_EQ(Preferences::Of(app).GetInt(MainMenuPanelsController::FirstLaunchKey), 1);
    }
    Click(app, "Canvas/WelcomePanel/ContinueButton");
    EXPECT_TRUE(Shows(app, "Canvas/LoginPanel"));
    {
        App::Scope scope(app);
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
    }
    Run(Frame);
    EXPECT_TRUE(Shows(app, "Canvas/LoginPanel"));
    EXPECT_FALSE(Shows(app, "Canvas/WelcomePanel"));
}

// Back from a match that a player left, still in the room: the room panel, and the pop-up on
// top of it; the flag is consumed.
TEST_F(LoginMenuTest, ReturnInARoomShowsTheRoomPanelWithTheLeavePopup) {
    App& app = AddClient("back");
    LogIn(app, "Back");
    {
        App::Scope scope(app);
        Client(app).CreateRoom("4321", RoomOptions{});
    }
    ASSERT_TRUE(RunUntil([&] { return Client(app).InRoom(); }));
    {
        App::Scope scope(app);
        // Must be set before the load: the check after LoadSceneNow runs with no frame in between,
        // so the flag has to be consumed during the load itself.
        MainMenuPanelsController::SetIsPlayerLeftGame(true);
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
        EXPECT_FALSE(MainMenuPanelsController::IsPlayerLeftGame());
    }
    Run(Frame);
    EXPECT_TRUE(Shows(app, "Canvas/RoomPanel"));
    EXPECT_FALSE(Shows(app, "Canvas/JoinPanel"));
    EXPECT_TRUE(Shows(app, Popup));
    {
        App::Scope scope(app);
        EXPECT_EQ(TextOf(app, PopupText), Localisation::Of(app).Get("game-error-player-leave"));
    }
    Click(app, "Canvas/Popup/Box/CloseButton");
    EXPECT_FALSE(Shows(app, Popup));
    // The box is a child of this object, so hiding the box says nothing about the parent's own
    // image, which must be switched off as well.
    EXPECT_FALSE(Find(app, "Canvas/Popup")->GetComponent<Image>()->Enabled());
}

// A disconnect shows the login panel with its controls restored; only a failed name lookup
// shows the no-internet pop-up.
TEST_F(LoginMenuTest, DisconnectRestoresTheLoginPanel) {
    for (DisconnectCause cause :
         {DisconnectCause::HostNameLookupFailed, DisconnectCause::Timeout}) {
        App& app = AddClient(ToString(cause));
        LogIn(app, "Robin");
        {
            App::Scope scope(app);
            // The callbacks are called directly, so the test picks the cause and the client's
            // connection is not itself dropped. NetworkCallbacks is found by casting every
            // component in the scene, which reaches all listeners without naming their classes.
            for (auto* callbacks : app.GetScene().FindObjectsOfType<Component>()) {
                if (auto* notice = dynamic_cast<NetworkCallbacks*>(callbacks)) {
                    notice->OnDisconnected(cause);
                }
            }
        }
        EXPECT_TRUE(Shows(app, "Canvas/LoginPanel"));
        EXPECT_EQ(TextOf(app, "Canvas/LoginPanel/LoginButton/Label"), "Ok");
        EXPECT_TRUE(Find(app, "Canvas/LoginPanel/NicknameInput")
                        ->GetComponent<InputField>()
                        ->Interactable());
        // Each cause has a client of its own, so a pop-up left by the lookup failure cannot leak
        // into the timeout case.
        EXPECT_EQ(Shows(app, Popup), cause == DisconnectCause::HostNameLookupFailed);
    }
}

// Every language has every key of the English table, and the pop-up keys are among them.
TEST_F(LoginMenuTest, LocalisationKeysAreCompleteInEveryLanguage) {
    const std::filesystem::path folder = std::string(FOURFOLD_ASSETS_DIR) + "/localisation";
    // A missing or malformed file makes parse throw, which fails the test rather than yielding an
    // empty table.
    auto read = [&](const char* language) {
        std::ifstream file(folder / (std::string(language) + ".json"));
        return nlohmann::json::parse(file);
    };
    const nlohmann::json english = read("en");
    // Starts at 1 because value 0 has no key, as checked below. The loop relies on consecutive
    // enum values, and a type added after RoomErrorJoinFailed is covered only once this bound
    // moves.
    for (int type = 1; type <= static_cast<int>(PopupMessageType::RoomErrorJoinFailed); ++type) {
        const std::string key(PopupMessageController::KeyOf(static_cast<PopupMessageType>(type)));
        EXPECT_TRUE(english.contains(key)) << key;
    }
    EXPECT_TRUE(PopupMessageController::KeyOf(static_cast<PopupMessageType>(0)).empty());
    // Each entry's stem is passed back to read, so "en.json" becomes "en" and English is also
    // compared with itself. Everything in the folder must therefore be a JSON table. The check
    // runs one way: extra keys in another language are not reported.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const nlohmann::json table = read(entry.path().stem().c_str());
        for (const auto& [key, text] : english.items()) {
            EXPECT_TRUE(table.contains(key)) << entry.path().filename() << " lacks " << key;
        }
    }
}

}  // namespace
