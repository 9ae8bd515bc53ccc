/*
 * Turns the join panel's buttons into requests to the room service and handles the answers that
 * come back as callbacks. A press sets IsBotGame first, then sends its request and makes its
 * button busy; OnJoinedRoom later reads the flag to choose between starting a bot match and
 * showing the room panel. Creation can fail because a name is taken, so the walk over room codes
 * and the wanted visibility are kept in the component, and OnCreateRoomFailed asks again with the
 * next code. The static methods need no panel and serve callers elsewhere.
 */
#include "lobby/GameConnectionMenuController.h"

#include <algorithm>
#include <cctype>

#include "lobby/BotLevelChooser.h"
#include "lobby/MainMenuPanelsController.h"
#include "lobby/PopupMessageController.h"
#include "lobby/SessionController.h"
#include "match/Constants.h"
#include "match/RoomWriteRules.h"
#include "platform/device/Preferences.h"
#include "platform/engine/EntropySource.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

RoomOptions GameConnectionMenuController::GenerateRoomOptions(bool isVisible) {
    RoomOptions options;
    options.MaxPlayers = static_cast<uint8_t>(Constants::MaxPlayersCount);
    options.PublishUserId = true;
    options.IsVisible = isVisible;
    options.IsOpen = true;
    RoomWriteRules::Declare(options);
    return options;
}

RoomOptions GameConnectionMenuController::OptionsOfANewRoom(bool isVisible) {
    RoomOptions options = GenerateRoomOptions(isVisible);
    // A new room plays at its creator's chosen bot level; its master may change that on the
    // room screen.
    if (auto level = BotLevelChooser::Remembered(Preferences::Of(App::Require()))) {
        options.CustomProperties.Set(Constants::BotLevelProp, Value(static_cast<int32_t>(*level)));
    }
    return options;
}

std::string GameConnectionMenuController::GenerateRandomRoomName() {
    // The second bound is exclusive. With the range [1000, 10000), First is 1000 and Count is
    // 9000, so the largest name is "9999" and every name has four digits.
    return std::to_string(
        EntropySource::Of(App::Require())
            .NextInt(RoomCodeSequence::First, RoomCodeSequence::First + RoomCodeSequence::Count));
}

bool GameConnectionMenuController::TryToCreateRoom(bool isVisible, const std::string& name) {
    if (!Network::IsConnectedAndReady()) {
        Log::Error(
            "GameConnectionMenuController: not connected to the room service; connect "
            "before creating a room");
        return false;
    }
    // A taken name does not show in this result; it arrives later in OnCreateRoomFailed.
    return Network::Client()->CreateRoom(name.empty() ? GenerateRandomRoomName() : name,
                                         OptionsOfANewRoom(isVisible));
}

bool GameConnectionMenuController::OpenBotRoom() {
    // Tested here as well as in TryToCreateRoom, so that a call without a connection returns
    // before the flag changes.
    if (!Network::IsConnectedAndReady()) {
        return false;
    }
    SetIsBotGame(true);
    return TryToCreateRoom();
}

void GameConnectionMenuController::LeaveRoom() {
    // Cleared even outside a room, so a bot game whose room was never joined leaves no flag behind
    // for the next match.
    SetIsBotGame(false);
    if (Network::InRoom()) {
        Network::Client()->LeaveRoom();
    }
}

bool GameConnectionMenuController::StartBotMatchIfJoined() {
    // Both tests are needed: IsBotGame is already true from the moment the game is asked for,
    // before there is a room.
    if (!Network::InRoom() || !IsBotGame()) {
        return false;
    }
    // Nobody else may walk into a match against bots.
    if (NetworkRoom* room = Network::CurrentRoom(); room != nullptr && Network::IsMasterClient()) {
        room->SetIsOpen(false);
        room->SetIsVisible(false);
    }
    // Not limited to the master: only closing and hiding the room depend on that role.
    Network::LoadLevel(LoadingScene);
    return true;
}

void GameConnectionMenuController::Fields(FieldVisitor& fields) {
    // The strings name these references for scene data, so renaming one here means changing the
    // data with it.
    fields("_roomIDField", _roomIDField);
    fields("_createButton", _createButton);
    fields("_createButtonText", _createButtonText);
    fields("_connectButton", _connectButton);
    fields("_connectButtonText", _connectButtonText);
    fields("_randomButton", _randomButton);
    fields("_randomButtonText", _randomButtonText);
    fields("_playWithBotsButton", _playWithBotsButton);
    fields("_playWithBotsText", _playWithBotsText);
    fields("_toogleRoomIsVisibleToRandom", _toogleRoomIsVisibleToRandom);
}

void GameConnectionMenuController::Bind(Operations& ops) {
    ops.Call("PlayRandomClicked", &GameConnectionMenuController::PlayRandomClicked);
    ops.Call("PlayWithBotsClicked", &GameConnectionMenuController::PlayWithBotsClicked);
    ops.Call("CreateFriendsClicked", &GameConnectionMenuController::CreateFriendsClicked);
    ops.Call("ConnectFriendsClicked", &GameConnectionMenuController::ConnectFriendsClicked);
}

void GameConnectionMenuController::Awake() {
    Toggle* toggle = _toogleRoomIsVisibleToRandom.Get();
    if (toggle == nullptr) {
        return;
    }
    // Set without notifying and before the listener exists, so showing the stored choice does not
    // write it back. Only a stored 1 turns the toggle on.
    toggle->SetIsOnWithoutNotify(Preferences::Of(GetApp()).GetInt(OpenToStrangersKey, 0) == 1);
    toggle->OnValueChanged().AddListener([this](bool open) {
        Preferences& preferences = Preferences::Of(GetApp());
        preferences.SetInt(OpenToStrangersKey, open ? 1 : 0);
        preferences.Save();
    });
}

void GameConnectionMenuController::OnEnable() {
    // Frees buttons left busy by a request that succeeded: OnJoinedRoom moves on to the room
    // without restoring them, so this is where they recover when the player comes back.
    Restore(_createButton, _createButtonText, CreateButtonLocalizationKey);
    Restore(_connectButton, _connectButtonText, ConnectButtonLocalizationKey);
    Restore(_randomButton, _randomButtonText, RandomButtonLocalizationKey);
    Restore(_playWithBotsButton, _playWithBotsText, BotButtonLocalizationKey);
}

void GameConnectionMenuController::PlayRandomClicked() {
    if (!Network::IsConnectedAndReady()) {
        return;
    }
    SetIsBotGame(false);
    // A room made by random play is for strangers whatever the toggle says.
    _createVisible = true;
    // One request covers both outcomes, and the name is used only if a room has to be created. If
    // that name is taken, OnCreateRoomFailed continues the walk started here.
    Network::Client()->JoinRandomOrCreateRoom(NewRoomCodes(), OptionsOfANewRoom(_createVisible));
    SetBusy(_randomButton, _randomButtonText, "Connecting...");
}

void GameConnectionMenuController::PlayWithBotsClicked() {
    if (!Network::IsConnectedAndReady()) {
        return;
    }
    // Must be set before the request, because OnJoinedRoom decides by it whether to start the
    // match at once.
    SetIsBotGame(true);
    _createVisible = RoomIsVisible();
    TryToCreateRoom(_createVisible, NewRoomCodes());
    SetBusy(_playWithBotsButton, _playWithBotsText, "Creating...");
}

void GameConnectionMenuController::CreateFriendsClicked() {
    if (!Network::IsConnectedAndReady()) {
        return;
    }
    SetIsBotGame(false);
    // Stored as well as passed on, since a retry in OnCreateRoomFailed runs without this call's
    // arguments.
    _createVisible = RoomIsVisible();
    TryToCreateRoom(_createVisible, NewRoomCodes());
    SetBusy(_createButton, _createButtonText, "Creating...");
}

void GameConnectionMenuController::ConnectFriendsClicked() {
    InputField* field = _roomIDField.Get();
    // An empty code changes nothing: the flag keeps its value and the button stays usable.
    if (!Network::IsConnectedAndReady() || field == nullptr || field->GetText().empty()) {
        return;
    }
    SetIsBotGame(false);
    std::string name = field->GetText();
    // A typed "ab12" is asked for as "AB12", while digits pass unchanged. The lambda takes
    // unsigned char because std::toupper is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Network::Client()->JoinRoom(name);
    SetBusy(_connectButton, _connectButtonText, "Connecting...");
}

void GameConnectionMenuController::OnCreatedRoom() {
    Log::Info("Room created successfully!");
}

void GameConnectionMenuController::OnJoinedRoom() {
    // The second test also acts: in a bot game it loads the loading scene and returns true, which
    // skips the friends list and the room panel below.
    if (!Network::InRoom() || StartBotMatchIfJoined()) {
        return;
    }
    SessionController::AddEveryBodyInTheRoomToTheFriendsList();
    if (auto* panels = GetScene().FindObjectOfType<MainMenuPanelsController>()) {
        panels->ShowRoomPanel();
    }
}

void GameConnectionMenuController::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
    Log::Info("Room creation failed: {}", message);
    // Has to come before the next test, which dereferences _codes for this same error; the
    // optional is empty until a walk has been started.
    if (code == ErrorCode::GameIdAlreadyExists && !_codes) {
        // A room asked for from elsewhere (OpenBotRoom): its retries walk a sequence too.
        NewRoomCodes();
    }
    if (code == ErrorCode::GameIdAlreadyExists && !_codes->Exhausted()) {
        Log::Info("Let's try one more time!");
        // A further clash comes back through this same callback, so the retries form a chain with
        // one request at a time. The buttons stay busy meanwhile, and the room options are built
        // afresh for each try.
        TryToCreateRoom(_createVisible, _codes->Next());
        return;
    }
    // Any error other than a clash gets here at once, a clash only when the walk has run out. All
    // three buttons are restored because each of them can lead to a room being created and the
    // callback does not tell which one did.
    Restore(_randomButton, _randomButtonText, RandomButtonLocalizationKey);
    Restore(_createButton, _createButtonText, CreateButtonLocalizationKey);
    Restore(_playWithBotsButton, _playWithBotsText, BotButtonLocalizationKey);
    if (code == ErrorCode::GameIdAlreadyExists) {
        Log::Error("Room creation failed: all {} room names are taken", RoomCodeSequence::Count);
        if (auto* popup = GetScene().FindObjectOfType<PopupMessageController>(true)) {
            popup->ShowMessage(PopupMessageType::RoomErrorNoFreeName);
        }
    }
}

void GameConnectionMenuController::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
    Log::Info("Joining the room failed: {}", message);
    // ConnectFriendsClicked is the only place in this class that joins by name, so its button is
    // the only one to free. A failed random join has its own callback.
    Restore(_connectButton, _connectButtonText, ConnectButtonLocalizationKey);
    if (auto* popup = GetScene().FindObjectOfType<PopupMessageController>(true)) {
        popup->ShowMessage(PopupMessageController::JoinFailure(code));
    }
}

void GameConnectionMenuController::OnJoinRandomFailed(ErrorCode, const std::string& message) {
    Log::Info("Random matchmaking failed: {}", message);
    Restore(_randomButton, _randomButtonText, RandomButtonLocalizationKey);
}

std::string GameConnectionMenuController::NewRoomCodes() {
    // Replaces a walk already in progress, so each press starts with the full set of codes rather
    // than what an earlier press left over.
    _codes.emplace(EntropySource::Of(GetApp()));
    return _codes->Next();
}

bool GameConnectionMenuController::RoomIsVisible() const {
    const Toggle* toggle = _toogleRoomIsVisibleToRandom.Get();
    // Without a toggle the rooms are visible, whereas a toggle that is present starts off unless
    // the player stored 1.
    return toggle == nullptr || toggle->IsOn();
}

void GameConnectionMenuController::Restore(const Ref<Button>& button, const Ref<Text>& label,
                                           const char* key) {
    // The label follows its button here: without the button it is left alone. SetBusy treats the
    // two separately and writes its caption even when the button is absent.
    if (Button* control = button.Get()) {
        control->SetInteractable(true);
        if (Text* text = label.Get()) {
            text->SetText(Localisation::Of(GetApp()).Get(key));
        }
    }
}

void GameConnectionMenuController::SetBusy(const Ref<Button>& button, const Ref<Text>& label,
                                           const char* caption) {
    if (Button* control = button.Get()) {
        control->SetInteractable(false);
    }
    if (Text* text = label.Get()) {
        text->SetText(caption);
    }
}
