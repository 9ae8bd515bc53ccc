#pragma once

#include <string>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/net/client/NetworkTypes.h"

class GameObject;
class NetworkClient;

// Static access for game code to the network client of the running app (App::Current()).
// Without a running app or an installed client, calls log an error and do nothing.
class Network {
public:
    // The running app's client, or nullptr (logged).
    static NetworkClient* Client();

    static bool IsConnected();
    static bool IsConnectedAndReady();
    static bool InLobby();
    static bool InRoom();
    static bool IsMasterClient();
    // The local player, or nullptr without a client.
    static NetworkPlayer* LocalPlayer();
    // The current room, or nullptr outside one.
    static NetworkRoom* CurrentRoom();
    // The master client of the current room, or nullptr.
    static NetworkPlayer* MasterClient();
    // The members of the current room by ascending actor number (empty outside a room).
    static std::vector<NetworkPlayer*> PlayerList();
    // The members other than the local player, by ascending actor number.
    static std::vector<NetworkPlayer*> PlayerListOthers();
    // Number of rooms the lobby reports.
    static int CountOfRooms();

    // See NetworkClient::Instantiate.
    static GameObject* Instantiate(const std::string& templateName, Vector3 position,
                                   Quaternion rotation, ValueArray data = {});
    // See NetworkClient::Destroy.
    static bool Destroy(GameObject& object);
    // See NetworkClient::LoadLevel.
    static void LoadLevel(const std::string& sceneName);
};
