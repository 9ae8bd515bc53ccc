/*
 * Runs a one-shot friend search on two flags kept in the app's state rather than in the component.
 * ArmSearch sets the first; the next OnEnable or room list update that finds the client ready and
 * outside a room spends it and sends the request. The answer in OnFriendListUpdate spends the
 * second flag and joins the first friend that qualifies.
 */
#include "lobby/FindFriendsScript.h"

#include <string>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/KickedRooms.h"
#include "lobby/SessionController.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"

void FindFriendsScript::ArmSearch() {
    App::Require().State<Search>() = Search{true, false};
}

void FindFriendsScript::OnEnable() {
    LookForFriend();
}

void FindFriendsScript::OnRoomListUpdate(const std::vector<RoomInfo>&) {
    LookForFriend();
}

void FindFriendsScript::OnFriendListUpdate(const std::vector<FriendInfo>& friends) {
    Search& search = GetApp().State<Search>();
    if (!search.Waiting) {
        return;
    }
    // Cleared whatever the answer holds: a friend who is offline or in no room ends the search
    // until it is armed again.
    search.Waiting = false;
    for (const FriendInfo& entry : friends) {
        if (entry.IsOnline && !entry.Room.empty() && !KickedRooms::Contains(entry.Room)) {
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
    GameConnectionMenuController::SetIsBotGame(false);
    // Keeps the request's own result, so a request that was not made does not block a later join.
    _joining = client->JoinRoom(entry.Room);
}

void FindFriendsScript::LookForFriend() {
    Search& search = GetApp().State<Search>();
    if (!search.Armed || !Network::IsConnectedAndReady() || Network::InRoom()) {
        return;
    }
    // Spent only past the checks above, so a call that comes too early leaves the search armed for
    // a later one. A missing friend id spends it too.
    search.Armed = false;
    const std::string id = Preferences::Of(GetApp()).GetString(SessionController::FriendIdKey);
    if (id.empty()) {
        return;
    }
    search.Waiting = Network::Client()->FindFriends({id});
}
