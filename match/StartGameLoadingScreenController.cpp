/*
 * Takes a room from the loading scene into its first mini-game through room and player properties.
 * The master's Start writes the game numbers, resets the players' values and publishes the roster.
 * The roster's arrival makes each client set its own readiness, and each readiness change or
 * departure runs the start check again. The check passes only on the master and only once; it then
 * draws a scene and loads it. The playlist and the bots-only rule live in the app's state, so the
 * static setters need no controller.
 */
#include "match/StartGameLoadingScreenController.h"

#include <memory>

#include "lobby/SessionController.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameScenesController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"

namespace {

struct Playlist {
    std::vector<std::string> Scenes;
};

struct SeatingRule {
    bool BotsOnly = false;
};

int16_t SkinOf(const NetworkPlayer& player) {
    // A missing property and one that is not an integer both give skin 0, the skin bots get.
    const Value* value = player.CustomProperties().Find(Constants::PlayerSkin);
    std::optional<int64_t> skin = value != nullptr ? value->AsInteger() : std::nullopt;
    return static_cast<int16_t>(skin.value_or(0));
}

}  // namespace

void StartGameLoadingScreenController::SetScenePlaylist(std::vector<std::string> scenes) {
    App::Require().State<Playlist>().Scenes = std::move(scenes);
}

const std::vector<std::string>& StartGameLoadingScreenController::ScenePlaylist() {
    return App::Require().State<Playlist>().Scenes;
}

void StartGameLoadingScreenController::SetBotsInEverySeat(bool botsOnly) {
    App::Require().State<SeatingRule>().BotsOnly = botsOnly;
}

bool StartGameLoadingScreenController::BotsInEverySeat() {
    return App::Require().State<SeatingRule>().BotsOnly;
}

void StartGameLoadingScreenController::Start() {
    if (Network::IsMasterClient()) {
        PrepareMaster();
    }
}

int StartGameLoadingScreenController::ChosenGamesCount() {
    NetworkRoom* room = Network::CurrentRoom();
    const Value* chosen =
        room != nullptr ? room->CustomProperties().Find(Constants::MaxGameNumberProp) : nullptr;
    if (chosen == nullptr) {
        return DefaultGamesPerMatch;
    }
    std::optional<int64_t> count = chosen->AsInteger();
    // An absent choice falls back silently, but a present and unusable one is also logged: 22 is
    // accepted, while 0, 23 or a value that is no integer gives 10 games.
    if (!count || *count < 1 || *count > MaxGamesPerMatch) {
        Log::Error(
            "StartGameLoadingScreenController: \"max-game-number\" holds {}; choose 1..{} "
            "games; the match has {}",
            chosen->ToString(), MaxGamesPerMatch, DefaultGamesPerMatch);
        return DefaultGamesPerMatch;
    }
    return static_cast<int>(*count);
}

void StartGameLoadingScreenController::PrepareMaster() {
    NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr) {
        Log::Error(
            "StartGameLoadingScreenController: the loading scene runs outside a room; "
            "load it for a room that was joined");
        return;
    }
    // ChosenGamesCount reads the room's choice before this write replaces it, so a stored 30
    // becomes 10 in the room and later readers find a number within the limits.
    room->SetCustomProperties(
        Hashtable{{Constants::CurrentGameNumberProp, Value(int32_t{1})},
                  {Constants::MaxGameNumberProp, Value(int32_t{ChosenGamesCount()})}});
    // Readiness is reset before the roster goes out: every client answers the roster with its
    // readiness, and the service must have the reset first. Sent after the roster, a reset held
    // up on the way (a lost packet resent) could overwrite an answer and stall the hand-over.
    GameController::ResetAllPlayersValuesPerWholeGame();
    CreateOnlinePlayersList();
}

void StartGameLoadingScreenController::CreateOnlinePlayersList() {
    std::vector<NetworkPlayer*> members = Network::PlayerList();  // ascending actor numbers
    if (BotsInEverySeat()) {
        // The members watch: seat 0 is no seat, so no hero, answer or score is theirs.
        for (NetworkPlayer* member : members) {
            member->SetCustomProperties(Hashtable{{Constants::OnlinePlayerID, Value(int32_t{0})}});
        }
        // With the list empty, the index test in the loop below fails for every seat, so each one
        // gets a bot.
        members.clear();
    }
    ValueArray roster;
    for (int seat = 1; seat <= Constants::MaxPlayersCount; ++seat) {
        auto entry = std::make_shared<OnlinePlayer>();
        entry->ID = static_cast<int16_t>(seat);
        auto index = static_cast<size_t>(seat - 1);
        // Members fill the lowest seats without gaps: with two members, seats 1 and 2 are theirs
        // and seat 3 becomes "Bot #3".
        if (index < members.size()) {
            NetworkPlayer& member = *members[index];
            member.SetCustomProperties(
                Hashtable{{Constants::OnlinePlayerID, Value(int32_t{seat})}});
            entry->Nickname = member.NickName();
            entry->Skin = SkinOf(member);
            entry->IsBot = 0;
        } else {
            entry->Nickname = "Bot #" + std::to_string(seat);
            entry->Skin = 0;
            entry->IsBot = 1;
        }
        roster.push_back(Value::Custom(OnlinePlayer::TypeCode, std::move(entry)));
    }
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(Hashtable{{Constants::PlayersList, Value(std::move(roster))}});
    }
}

void StartGameLoadingScreenController::OnRoomPropertiesUpdate(const Hashtable& changed) {
    if (!changed.Contains(Constants::PlayersList)) {
        return;
    }
    if (NetworkPlayer* local = Network::LocalPlayer()) {
        // The master answers here like everybody else, since it also waits for its own readiness.
        local->SetCustomProperties(Hashtable{{Constants::PlayerReady, Value(true)}});
    }
}

void StartGameLoadingScreenController::OnPlayerPropertiesUpdate(NetworkPlayer& player,
                                                                const Hashtable& changed) {
    (void)player;
    // Only the key's presence counts here, so a reset to false also gets this far;
    // AreEverybodyReady decides on the values.
    if (changed.Contains(Constants::PlayerReady)) {
        StartFirstGameWhenEverybodyIsReady();
    }
}

void StartGameLoadingScreenController::OnPlayerLeftRoom(NetworkPlayer& player) {
    (void)player;
    // A member who leaves sends no readiness any more, so the departure itself has to repeat the
    // check; otherwise the remaining members, all ready, could wait forever.
    if (GameServerSystem::GetPlayersList() != nullptr) {  // only once the roster is out
        StartFirstGameWhenEverybodyIsReady();
    }
}

void StartGameLoadingScreenController::StartFirstGameWhenEverybodyIsReady() {
    // Each client receives these callbacks, hence the master test. It is made anew on each call,
    // so a client that became master while waiting can start the game.
    if (!_firstGameRequested && Network::IsMasterClient() &&
        SessionController::AreEverybodyReady()) {
        StartFirstGameMaster();
    }
}

void StartGameLoadingScreenController::StartFirstGameMaster() {
    NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr) {
        return;
    }
    // Set before the draw, so readiness updates that arrive while the level loads cannot draw a
    // second scene. It also stays set when the draw gives nothing, so that failure is not retried.
    _firstGameRequested = true;
    GameScenesController::Reset();
    if (!ScenePlaylist().empty()) {
        // This assigns a copy: scenes taken out by the draw stay in the app's playlist for its
        // next match.
        GameScenesController::ScenesNotPlayed() = ScenePlaylist();
    }
    std::string first = GameScenesController::GetNextGameNameAndRemoveFromList(room->PlayerCount());
    GameController::ResetPlayersReadyStatuses();
    if (first.empty()) {
        Log::Error(
            "StartGameLoadingScreenController: no mini-game to draw; give the playlist at "
            "least one scene");
        return;
    }
    Network::LoadLevel(first);
}
