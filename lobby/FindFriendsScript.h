#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/NetworkCallbacks.h"

// Looks for the one remembered friend ("friend_id") when enabled and on every room-list
// change, and joins the friend's room when the friend is online and in one.
class FindFriendsScript : public Component, public NetworkCallbacks {
public:
    void OnEnable() override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnFriendListUpdate(const std::vector<FriendInfo>& friends) override;
    void OnJoinedRoom() override { _joining = false; }
    void OnJoinRoomFailed(ErrorCode, const std::string&) override { _joining = false; }

    // Joins `entry`'s room by its name (not a game against bots).
    void ConnectToFriend(const FriendInfo& entry);

private:
    void LookForFriend();

    // A join asked for here is under way (a second answer of the friend list waits for it).
    bool _joining = false;
};
