/*
 * Turns message types into localisation keys and shows the localised text in a pop-up box. A
 * caller passes a type to ShowMessage, and gets it from JoinFailure when it holds a network error
 * code. ShowMessage sets the text, then the background, then the panel; Close hides the last two
 * and leaves the text as it was. The text and the background may be unset, while an unset panel is
 * logged as an error.
 */
#include "lobby/PopupMessageController.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/render/Animator.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

std::string_view PopupMessageController::KeyOf(PopupMessageType type) {
    switch (type) {
        case PopupMessageType::LoginErrorNoInternet:
            return "login-error-message-no-internet";
        case PopupMessageType::LoginErrorBadWordsInNickname:
            return "login-error-message-bad-words";
        case PopupMessageType::GameErrorPlayerLeave:
            return "game-error-player-leave";
        case PopupMessageType::LoginErrorNicknameTooLong:
            return "login-error-message-nickname-too-long";
        case PopupMessageType::RoomErrorNoFreeName:
            return "room-error-no-free-name";
        case PopupMessageType::RoomErrorFull:
            return "room-error-full";
        case PopupMessageType::RoomErrorClosed:
            return "room-error-closed";
        case PopupMessageType::RoomErrorNotFound:
            return "room-error-not-found";
        case PopupMessageType::RoomErrorJoinFailed:
            return "room-error-join-failed";
        case PopupMessageType::LoginErrorBadServer:
            return "login-error-message-bad-server";
        case PopupMessageType::LoginErrorNoServer:
            return "login-error-message-no-server";
    }
    // Reached for a number that names no enumerator, such as 0 or 12, which the cast in
    // ShowMessageRPC lets through. The switch has no default, so a compiler can warn when a new
    // type lacks a case.
    return "";
}

PopupMessageType PopupMessageController::JoinFailure(ErrorCode code) {
    switch (code) {
        case ErrorCode::GameFull:
            return PopupMessageType::RoomErrorFull;
        case ErrorCode::GameClosed:
            return PopupMessageType::RoomErrorClosed;
        case ErrorCode::GameDoesNotExist:
            return PopupMessageType::RoomErrorNotFound;
        // Any other code gets the general join message, so a caller always has a type to show.
        default:
            return PopupMessageType::RoomErrorJoinFailed;
    }
}

void PopupMessageController::Fields(FieldVisitor& fields) {
    fields("_message", _message);
    fields("_backgroundImage", _backgroundImage);
    fields("_panelObject", _panelObject);
}

void PopupMessageController::Bind(Operations& ops) {
    ops.Call("Close", &PopupMessageController::Close);
    ops.Rpc("ShowMessage", &PopupMessageController::ShowMessageRPC, From::Nobody);
}

void PopupMessageController::ShowMessage(PopupMessageType type) {
    const std::string_view key = KeyOf(type);
    if (Text* message = _message.Get()) {
        // An empty key skips the localisation lookup and clears the text, so that no earlier
        // message stays in the box.
        message->SetText(key.empty() ? std::string() : Localisation::Of(GetApp()).Get(key));
    }
    if (Image* background = _backgroundImage.Get()) {
        background->SetEnabled(true);
    }
    GameObject* panel = _panelObject.Get();
    if (panel == nullptr) {
        Log::Error("PopupMessageController on \"{}\": field \"_panelObject\" is not set",
                   GetGameObject().Name());
        return;
    }
    panel->SetActive(true);
    // The animation is optional: a panel without an Animator just appears.
    if (auto* animator = panel->GetComponent<Animator>()) {
        animator->Play("ScaleIn");
    }
}

void PopupMessageController::Close() {
    if (Image* background = _backgroundImage.Get()) {
        background->SetEnabled(false);
    }
    if (GameObject* panel = _panelObject.Get()) {
        panel->SetActive(false);
    }
}
