/*
 * Gives game code static calls that forward to the network client of the running app. Each call
 * looks the client up afresh through Client, so nothing is cached here and a change of app is
 * followed. Without a client the lookup reports the broken contract and the call falls back to
 * false, nullptr, zero or an empty list.
 */
#include "platform/net/client/Network.h"

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/net/client/NetworkBodySync.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"

NetworkClient* Network::Client() {
    NetworkClient* client = App::Require().Find<NetworkClient>();
    // Broken is followed by a plain return, so callers must still test the result for nullptr.
    if (client == nullptr) {
        Contract::Broken(
            "Network used in app \"{}\", which has no network client; install one with "
            "NetworkClient::Install at start-up",
            App::Require().Name());
    }
    return client;
}

bool Network::IsConnected() {
    NetworkClient* client = Client();
    return client != nullptr && client->IsConnected();
}

bool Network::IsConnectedAndReady() {
    NetworkClient* client = Client();
    return client != nullptr && client->IsConnectedAndReady();
}

bool Network::InLobby() {
    NetworkClient* client = Client();
    return client != nullptr && client->InLobby();
}

bool Network::InRoom() {
    NetworkClient* client = Client();
    return client != nullptr && client->InRoom();
}

bool Network::IsMasterClient() {
    NetworkClient* client = Client();
    return client != nullptr && client->IsMasterClient();
}

NetworkPlayer* Network::LocalPlayer() {
    NetworkClient* client = Client();
    // With a client installed this is not null, in a room or outside one, since the client returns
    // a reference.
    return client != nullptr ? &client->LocalPlayer() : nullptr;
}

NetworkRoom* Network::CurrentRoom() {
    NetworkClient* client = Client();
    return client != nullptr ? client->CurrentRoom() : nullptr;
}

NetworkPlayer* Network::MasterClient() {
    NetworkClient* client = Client();
    return client != nullptr ? client->MasterClient() : nullptr;
}

std::vector<NetworkPlayer*> Network::PlayerList() {
    std::vector<NetworkPlayer*> players;
    if (NetworkRoom* room = CurrentRoom()) {
        for (const auto& [actor, player] : room->Players()) {
            // The pointers are borrowed from the room's own smart pointers. Ask for the list again
            // rather than keeping it, as a player who leaves is dropped from the room.
            players.push_back(player.get());
        }
    }
    return players;
}

std::vector<NetworkPlayer*> Network::PlayerListOthers() {
    std::vector<NetworkPlayer*> players = PlayerList();
    // erase_if keeps the order of what remains: actors 1, 2 and 3 with 2 local give 1 and 3.
    std::erase_if(players, [](NetworkPlayer* player) { return player->IsLocal(); });
    return players;
}

int Network::CountOfRooms() {
    NetworkClient* client = Client();
    // Without a client this is 0, the same as for an empty lobby; ask Client() to tell the two
    // apart.
    return client != nullptr ? static_cast<int>(client->RoomList().size()) : 0;
}

GameObject* Network::Instantiate(const std::string& templateName, Vector3 position,
                                 Quaternion rotation, ValueArray data) {
    NetworkClient* client = Client();
    return client != nullptr
               ? client->Instantiate(templateName, position, rotation, std::move(data))
               : nullptr;
}

bool Network::Destroy(GameObject& object) {
    NetworkClient* client = Client();
    return client != nullptr && client->Destroy(object);
}

void Network::LoadLevel(const std::string& sceneName) {
    if (NetworkClient* client = Client()) {
        client->LoadLevel(sceneName);
    }
}
