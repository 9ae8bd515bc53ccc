/*
 * Brings the client online and decides where it lands: back in a seat kept from an earlier run, or
 * in the lobby. ConnectToNetwork starts the connection and OnConnectedToMaster then asks for the
 * seat, if one is stored. The answer arrives in OnJoinedRoom or OnJoinRoomFailed, and _rejoinAsked
 * tells these two whether it belongs to that request or to an ordinary join. The remaining methods
 * read and write properties of the room's players, or create and remove objects.
 */
#include "lobby/SessionController.h"

#include <optional>
#include <utility>

#include "match/Constants.h"
#include "match/SeatKeys.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"

void SessionController::OnConnectedToMaster() {
    NetworkClient* client = Network::Client();
    if (client == nullptr) {
        return;
    }
    Log::Info("#{} is connected, game version: {}", client->LocalPlayer().NickName(),
              client->Settings().GameVersion);
    Log::Info("Application version: {}", Device::Version());
    if (std::optional<SeatKeys::Seat> seat = SeatKeys::Stored(GetApp())) {
        Log::Info("Taking the seat back in room '{}'", seat->Room);
        // The result only says whether the request went out. If it did, the lobby has to wait for
        // the reply; if not, the seat is forgotten and the lobby is joined at once.
        _rejoinAsked = client->RejoinRoom(seat->Room, seat->Secret);
        if (_rejoinAsked) {
            return;
        }
        SeatKeys::Clear(GetApp());
    }
    client->JoinLobby();
}

void SessionController::OnJoinedRoom() {
    // Reads and clears the flag in one step, so a later ordinary join isn't taken for a recovered
    // seat.
    if (std::exchange(_rejoinAsked, false)) {
        SeatKeys::TakenBack(GetApp());
    }
}

void SessionController::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
    // Failures of ordinary joins are ignored here, which leaves the stored seat alone.
    if (!_rejoinAsked) {
        return;
    }
    _rejoinAsked = false;
    Log::Info("The seat could not be taken back: {} (code {})", message, static_cast<int>(code));
    SeatKeys::Clear(GetApp());
    if (NetworkClient* client = Network::Client()) {
        client->JoinLobby();
    }
}

void SessionController::OnDisconnected(DisconnectCause cause) {
    Log::Info("Disconnected for reason: {}", ToString(cause));
}

void SessionController::ConnectToNetwork(const std::string& nickname) {
    NetworkClient* client = Network::Client();
    if (client == nullptr) {
        return;
    }
    Log::Info("Connecting...");
    // A reference to the client's own settings, so the user id and nickname are in place when
    // ConnectUsingSettings runs.
    NetworkSettings& settings = client->Settings();
    settings.UserId = Device::Of(GetApp()).UniqueIdentifier();
    settings.AutomaticallySyncScene = true;
    settings.EnableCloseConnection = true;
    settings.NickName = nickname;
    client->ConnectUsingSettings();
    settings.GameVersion = std::string(Device::Version());
}

void SessionController::ChangeNickname(const std::string& nickname) {
    if (NetworkClient* client = Network::Client()) {
        client->SetNickName(nickname);
    }
}

int16_t SessionController::GetHeroSkin(const NetworkPlayer& player) const {
    const Value* value = player.CustomProperties().Find(Constants::PlayerSkin);
    // A missing property and one that is not an integer both end up as skin 0.
    std::optional<int64_t> skin = value != nullptr ? value->AsInteger() : std::nullopt;
    return static_cast<int16_t>(skin.value_or(0));
}

void SessionController::SetHeroSkin(int16_t heroID) {
    if (NetworkPlayer* local = Network::LocalPlayer()) {
        local->SetCustomProperties(Hashtable{{Constants::PlayerSkin, Value(heroID)}});
    }
}

GameObject* SessionController::CreateObject(const std::string& name, Vector3 position,
                                            Quaternion rotation) {
    return Network::Instantiate(name, position, rotation);
}

void SessionController::RemoveObject(GameObject& object) {
    const auto* identity = object.GetComponent<NetworkIdentity>();
    // The object goes for the whole room only if it has a nonzero view id, is not a scene object,
    // and this client owns it or is the master.
    const bool roomWide = identity != nullptr && identity->ViewId() != 0 &&
                          !identity->IsSceneObject() &&
                          (identity->IsMine() || Network::IsMasterClient());
    // Also falls back to local removal when the network call reports failure, so the object leaves
    // this client either way.
    if (!roomWide || !Network::Destroy(object)) {
        object.Destroy();
    }
}

void SessionController::ResetParamToAllPlayers(const std::string& key) {
    for (NetworkPlayer* player : Network::PlayerList()) {
        player->SetCustomProperties(Hashtable{{key, Value(false)}});
    }
}

bool SessionController::AreEverybodyReady() {
    for (NetworkPlayer* player : Network::PlayerList()) {
        const Value* ready = player->CustomProperties().Find(Constants::PlayerReady);
        const bool* flag = ready != nullptr ? ready->TryGet<bool>() : nullptr;
        // A missing flag, or a value that is not a bool, counts as not ready, so one member who
        // never set it holds everybody back.
        if (flag == nullptr || !*flag) {
            return false;
        }
    }
    return true;
}

void SessionController::AddEveryBodyInTheRoomToTheFriendsList() {
    App& app = App::Require();
    for (NetworkPlayer* player : Network::PlayerListOthers()) {
        Log::Info("Friend added! ID: {}", player->UserId());
        Preferences::Of(app).SetString(FriendIdKey, player->UserId());
    }
}
