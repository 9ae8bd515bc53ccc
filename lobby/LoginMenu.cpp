/*
 * Takes a nickname from the login form to a connection and reacts to the outcome. LoginClicked
 * checks the name, applies the server field if the scene has one, saves the name, locks the form
 * and hands over to SessionController. The result comes back as a callback: OnConnectedToMaster
 * prepares the session and opens the join panel, while OnDisconnected unlocks the form and
 * explains the failures it knows. Nothing is saved or locked until the checks have passed.
 */
#include "lobby/LoginMenu.h"

#include "lobby/FindFriendsScript.h"
#include "lobby/MainMenuPanelsController.h"
#include "lobby/PopupMessageController.h"
#include "lobby/ServerField.h"
#include "lobby/SessionController.h"
#include "match/OnlinePlayer.h"
#include "platform/device/Preferences.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/services/ProfanityFilter.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

// UTF-8 characters of `text`: every byte that does not continue a character.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        // In UTF-8 a continuation byte has the top bits 10, so masking with 0xC0 gives 0x80. For
        // "é", bytes C3 A9, the first gives 0xC0 and counts, the second gives 0x80 and does not,
        // so the result is 1.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void ShowPopup(Scene& scene, PopupMessageType type) {
    if (auto* popup = scene.FindObjectOfType<PopupMessageController>(true)) {
        popup->ShowMessage(type);
    } else {
        Log::Error("LoginMenu: the scene has no PopupMessageController to show message {}",
                   static_cast<int>(type));
    }
}

}  // namespace

LoginMenu::Verdict LoginMenu::Check(std::string_view nickname) {
    if (nickname.empty()) {
        return Verdict::Empty;
    }
    // Measured in characters, not bytes, so accented or non-Latin names get the same length as
    // plain ones.
    if (CharacterCount(nickname) > MaxNicknameLength) {
        return Verdict::TooLong;
    }
    if (ProfanityFilter::Of(App::Require()).ContainsBadWords(nickname)) {
        return Verdict::BadWords;
    }
    return Verdict::Accepted;
}

void LoginMenu::Fields(FieldVisitor& fields) {
    fields("_nicknameInput", _nicknameInput);
    fields("_loginButton", _loginButton);
    fields("_loginButtonText", _loginButtonText);
}

void LoginMenu::Bind(Operations& ops) {
    ops.Call("LoginClicked", &LoginMenu::LoginClicked);
}

void LoginMenu::Start() {
    Preferences& preferences = Preferences::Of(GetApp());
    InputField* input = _nicknameInput.Get();
    // The key is tested first, so on a first run the field keeps whatever text it already has.
    if (input != nullptr && preferences.HasKey(SavedNicknameKey)) {
        input->SetText(preferences.GetString(SavedNicknameKey));
    }
}

void LoginMenu::LoginClicked() {
    InputField* input = _nicknameInput.Get();
    if (input == nullptr) {
        Log::Error("LoginMenu on \"{}\": field \"_nicknameInput\" is not set",
                   GetGameObject().Name());
        return;
    }
    const std::string nickname = input->GetText();
    switch (Check(nickname)) {
        case Verdict::Empty:
            // An empty name is ignored without a message, unlike the other refusals.
            return;
        case Verdict::TooLong:
            ShowPopup(GetScene(), PopupMessageType::LoginErrorNicknameTooLong);
            return;
        case Verdict::BadWords:
            ShowPopup(GetScene(), PopupMessageType::LoginErrorBadWordsInNickname);
            return;
        case Verdict::Accepted:
            break;
    }
    if (auto* server = GetScene().FindObjectOfType<ServerField>()) {
        std::string why;
        // Comes before the name is saved and the form locked, so a refused server leaves both as
        // they were and the player can correct it. The reason goes to the log, and the popup shows
        // a general message.
        if (!server->Apply(why)) {
            Log::Error("LoginMenu: {}", why);
            ShowPopup(GetScene(), PopupMessageType::LoginErrorBadServer);
            return;
        }
    }
    Preferences& preferences = Preferences::Of(GetApp());
    preferences.SetString(SavedNicknameKey, nickname);
    preferences.Save();
    // Locked before connecting, so a second press cannot start another attempt, and a disconnect
    // reported during the call below is not overwritten by the busy state.
    SetControlsEnabled(false, "Connecting...");
    if (auto* session = GetScene().FindObjectOfType<SessionController>()) {
        session->ConnectToNetwork(nickname);
    } else {
        Log::Error("LoginMenu: the scene has no SessionController; add one to connect");
    }
}

void LoginMenu::OnConnectedToMaster() {
    OnlinePlayer::Register();
    // Armed before the join panel is shown, because showing it can enable FindFriendsScript, whose
    // OnEnable does nothing while the search is unarmed.
    FindFriendsScript::ArmSearch();
    if (auto* panels = GetScene().FindObjectOfType<MainMenuPanelsController>()) {
        panels->ShowJoinPanel();
    }
}

void LoginMenu::OnDisconnected(DisconnectCause cause) {
    // Unlocks the form for every cause, so the player can try again; only the two causes below
    // also get a popup.
    SetControlsEnabled(true, "Ok");
    if (cause == DisconnectCause::HostNameLookupFailed) {
        ShowPopup(GetScene(), PopupMessageType::LoginErrorNoInternet);
    } else if (cause == DisconnectCause::ConnectFailed) {
        ShowPopup(GetScene(), PopupMessageType::LoginErrorNoServer);
    }
}

void LoginMenu::SetControlsEnabled(bool enabled, const char* label) {
    // Each control is optional and handled separately, so a form lacking one still updates the
    // others.
    if (InputField* input = _nicknameInput.Get()) {
        input->SetInteractable(enabled);
    }
    if (Button* button = _loginButton.Get()) {
        button->SetInteractable(enabled);
    }
    if (Text* text = _loginButtonText.Get()) {
        text->SetText(label);
    }
}
