/*
 * Turns a stored friend id into a room join by way of an asynchronous lookup. LookForFriend sends
 * the query, the answer comes back in OnFriendListUpdate, and the first online friend with a room
 * is joined. The outcome of the join clears the flag that holds back further attempts.
 */
#include "lobby/FindFriendsScript.h"

#include <string>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/SessionController.h"
#include "platform/device/Preferences.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"

void FindFriendsScript::OnEnable() {
    LookForFriend();
}

void FindFriendsScript::OnRoomListUpdate(const std::vector<RoomInfo>&) {
    LookForFriend();
}

void FindFriendsScript::OnFriendListUpdate(const std::vector<FriendInfo>& friends) {
    for (const FriendInfo& entry : friends) {
        if (entry.IsOnline && !entry.Room.empty()) {
            ConnectToFriend(entry);
            return;
        }
    }
}

void FindFriendsScript::ConnectToFriend(const FriendInfo& entry) {
    NetworkClient* client = Network::Client();
    if (client == nullptr || Network::InRoom() || _joining) {
        return;
    }
    // Cleared before the join, because a leftover true would make the connection menu start a bot
    // match on arrival.
    GameConnectionMenuController::SetIsBotGame(false);
    // A request that JoinRoom turns down leaves the flag false, so the next answer can try again.
    _joining = client->JoinRoom(entry.Room);
}

void FindFriendsScript::LookForFriend() {
    const std::string id = Preferences::Of(GetApp()).GetString(SessionController::FriendIdKey);
    if (id.empty() || !Network::IsConnectedAndReady()) {
        return;
    }
    Network::Client()->FindFriends({id});
}
