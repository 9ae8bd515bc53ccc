#include "lobby/GameConnectionMenuController.h"

#include "match/Constants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"

RoomOptions GameConnectionMenuController::GenerateRoomOptions(bool isVisible) {
    RoomOptions options;
    options.MaxPlayers = static_cast<uint8_t>(Constants::MaxPlayersCount);
    options.PublishUserId = true;
    options.IsVisible = isVisible;
    options.IsOpen = true;
    return options;
}

std::string GameConnectionMenuController::GenerateRandomRoomName() {
    return std::to_string(Random::Range(1000, 10000));
}

bool GameConnectionMenuController::TryToCreateRoom() {
    if (!Network::IsConnectedAndReady()) {
        Log::Error(
            "GameConnectionMenuController: not connected to the room service; connect "
            "before creating a room");
        return false;
    }
    return Network::Client()->CreateRoom(GenerateRandomRoomName(), GenerateRoomOptions());
}

bool GameConnectionMenuController::OpenBotRoom() {
    if (!Network::IsConnectedAndReady()) {
        return false;
    }
    SetIsBotGame(true);
    return TryToCreateRoom();
}

void GameConnectionMenuController::LeaveRoom() {
    SetIsBotGame(false);
    if (Network::InRoom()) {
        Network::Client()->LeaveRoom();
    }
}

bool GameConnectionMenuController::StartBotMatchIfJoined() {
    if (!Network::InRoom() || !IsBotGame()) {
        return false;
    }
    Network::LoadLevel(LoadingScene);
    return true;
}
