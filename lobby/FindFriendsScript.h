#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/client/NetworkCallbacks.h"

// Looks for the one remembered friend ("friend_id") once per login, as a person expects ("join
// my friend when I come online"): the first time the panel shows or the room list changes
// after the login, it asks for the friend and joins the friend's room when the friend is
// online and in one. Leaving a room or being kicked never sets it off again, and a room the
// player was kicked from is never joined.
class FindFriendsScript : public Component, public NetworkCallbacks {
public:
    // The login of the running app succeeded: its next showing looks for the friend once.
    static void ArmSearch();

    void OnEnable() override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnFriendListUpdate(const std::vector<FriendInfo>& friends) override;
    void OnJoinedRoom() override { _joining = false; }
    void OnJoinRoomFailed(ErrorCode, const std::string&) override { _joining = false; }

    // Joins `entry`'s room by its name (not a game against bots).
    void ConnectToFriend(const FriendInfo& entry);

private:
    struct Search {
        // A login happened and its one search has not been asked for yet.
        bool Armed = false;
        // The search was asked for and its answer has not come yet.
        bool Waiting = false;
    };

    void LookForFriend();

    // A join asked for here is under way (a second answer of the friend list waits for it).
    bool _joining = false;
};
