#pragma once

#include <optional>
#include <string>

#include "lobby/RoomCodeSequence.h"
#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"
#include "platform/net/client/NetworkTypes.h"

class Button;
class InputField;
class Text;
class Toggle;

// The join panel's ways into a room: at random, alone against bots, a new room for friends, or
// a friend's room by its four-digit code. Each button goes busy when pressed and is restored
// when the panel shows again or a request fails. Its flag IsBotGame (per app, outliving scenes)
// tells the end of a match that the player played alone against bots and leaves the room
// there; every button sets it, and joins from the room list or the friend search and leaving
// the room through LeaveRoom clear it.
class GameConnectionMenuController : public Component, public NetworkCallbacks {
public:
    // The scene that a bot room loads for the whole room as soon as it is joined.
    static constexpr const char* LoadingScene = "StartingGameLoadingScene";
    static constexpr const char* CreateButtonLocalizationKey = "create-game";
    static constexpr const char* ConnectButtonLocalizationKey = "connect";
    static constexpr const char* RandomButtonLocalizationKey = "main-menu-play-with-random";
    static constexpr const char* BotButtonLocalizationKey = "main-menu-play-with-bots";
    // The preferences key of the "Open to strangers" toggle: 1 open, absent or 0 private, so
    // a room made for friends stays theirs unless its creator opens it.
    static constexpr const char* OpenToStrangersKey = "open-to-strangers";

    // Whether the player plays against bots.
    static bool IsBotGame() { return App::Require().State<Flags>().IsBotGame; }
    // Sets the flag.
    static void SetIsBotGame(bool value) { App::Require().State<Flags>().IsBotGame = value; }

    // The options of every room made here: four players, user ids published, open, visible
    // to random matchmaking as given.
    static RoomOptions GenerateRoomOptions(bool isVisible = true);
    // A room name: the decimal text of a random integer in [1000, 10000), from the app's
    // EntropySource, so that nobody can guess it and a seeded match is unchanged by it.
    static std::string GenerateRandomRoomName();
    // Asks the room service for a new room named `name` (empty: a random name) with the room
    // options; false (logged) when not connected.
    static bool TryToCreateRoom(bool isVisible = true, const std::string& name = {});
    // A game against bots: sets IsBotGame and asks for a room; false when not connected.
    static bool OpenBotRoom();
    // Leaves the current room, if any; a game against bots ends with its room, so IsBotGame is
    // cleared. Every way out of a room that the game offers goes through here.
    static void LeaveRoom();
    // A room was joined: a bot game closes and hides the room and loads the loading scene at
    // once. Returns whether it did.
    static bool StartBotMatchIfJoined();

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Awake() override;
    void OnEnable() override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;

    void PlayRandomClicked();
    void PlayWithBotsClicked();
    void CreateFriendsClicked();
    void ConnectFriendsClicked();

private:
    // The room options with the bot level the player last chose, if any (the current app's
    // preferences).
    static RoomOptions OptionsOfANewRoom(bool isVisible);

    struct Flags {
        bool IsBotGame = false;
    };

    // Starts a new walk over the room codes (see RoomCodeSequence) for a button press; its
    // first code. A name clash retries with the walk's next code until every code was tried.
    std::string NewRoomCodes();
    // Whether rooms made here are visible to random matchmaking (the toggle; visible without).
    bool RoomIsVisible() const;
    // Makes the button interactive with its localised label; an absent button is skipped.
    void Restore(const Ref<Button>& button, const Ref<Text>& label, const char* key);
    static void SetBusy(const Ref<Button>& button, const Ref<Text>& label, const char* caption);

    Ref<InputField> _roomIDField;
    Ref<Button> _createButton;
    Ref<Text> _createButtonText;
    Ref<Button> _connectButton;
    Ref<Text> _connectButtonText;
    Ref<Button> _randomButton;
    Ref<Text> _randomButtonText;
    Ref<Button> _playWithBotsButton;
    Ref<Text> _playWithBotsText;
    Ref<Toggle> _toogleRoomIsVisibleToRandom;
    std::optional<RoomCodeSequence> _codes;
    // The visibility of the room asked for last, which a retry after a name clash keeps.
    bool _createVisible = false;
};
