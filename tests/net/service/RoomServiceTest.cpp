/*
 * Runs the room service on its own, without a registry, through the life of a room: joining,
 * properties, remote calls, scenes, objects, kicks, the lobby list, random joins and friend
 * lookup. Each test sends messages as numbered peers and then reads from the recorded output who
 * was told what and in which order. In these rooms actor numbers are given in order of joining, so
 * peers 1, 2 and 3 are actors 1, 2 and 3 and peer 1 is the master. Tests often clear the output
 * halfway, so that their counts cover only the step that follows.
 */
#include <set>

#include "tests/net/service/RoomServiceFixture.h"

using namespace protocol;

namespace {

// Keeps the order of arrival, so comparing the result checks both who wrote and in which order the
// changes were delivered.
std::vector<int32_t> Senders(const std::vector<RoomPropertiesChanged>& changes) {
    std::vector<int32_t> senders;
    for (const auto& change : changes) {
        senders.push_back(change.Sender);
    }
    return senders;
}

Instantiation Object(std::vector<int32_t> viewIds, std::string templateName = "hero") {
    Instantiation object;
    object.Owner = 99;  // ignored: the service decides the owner
    object.Template = std::move(templateName);
    object.ViewIds = std::move(viewIds);
    return object;
}

}  // namespace

TEST_F(RoomServiceTest, JoinersGetActorNumbersInOrderAndTheRoomAsItIs) {
    RoomOptions options = MakeOptions(4);
    options.CustomProperties.Set("max-game-number", 10);
    Create(1, "r", options);
    Join(2, "r");

    const auto joined = out.To<JoinedRoom>(2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_FALSE(joined[0].Created);
    // The flag tells the peer that made the room from those that found it there.
    EXPECT_TRUE(out.To<JoinedRoom>(1).at(0).Created);
    EXPECT_EQ(joined[0].LocalActor, 2);
    EXPECT_EQ(joined[0].MasterActor, 1);
    ASSERT_EQ(joined[0].Players.size(), 2u);
    // User ids are not published by this room, except the receiver's own.
    EXPECT_EQ(joined[0].Players[0].UserId, "");
    EXPECT_EQ(joined[0].Players[1].UserId, "user-2");
    EXPECT_EQ(joined[0].Players[0].Nickname, "nick-1");
    EXPECT_EQ(*joined[0].Options.CustomProperties.Find("max-game-number"), Value(10));
    // A newcomer is announced to those already in the room; it learns of everybody, itself
    // included, from its JoinedRoom.
    ASSERT_EQ(out.To<PlayerEntered>(1).size(), 1u);
    EXPECT_EQ(out.To<PlayerEntered>(1)[0].Player.Actor, 2);
    EXPECT_TRUE(out.To<PlayerEntered>(2).empty());
}

TEST_F(RoomServiceTest, PropertyChangesReachEveryMemberInOrderWriterIncluded) {
    protocol::RoomOptions options;
    // Peers 2 and 3, neither of them the master, write this key below.
    options.MemberRoomKeys = {MemberRoomKey{"local-score-1", "", 0}};
    Create(1, "r", options);
    Join(2, "r");
    Join(3, "r");
    out.Clear();
    Send(2, SetRoomProperties{Hashtable{{"local-score-1", 5}}});
    Send(3, SetRoomProperties{Hashtable{{"local-score-1", 5}}});        // unchanged value
    Send(1, SetRoomProperties{Hashtable{{"local-score-1", Value()}}});  // null removes
    // The first field names the actor whose table is written, here another player's, changed by
    // the master.
    Send(1, SetPlayerProperties{2, Hashtable{{"player-ready", false}}});

    for (PeerId peer : {1u, 2u, 3u}) {
        SCOPED_TRACE(peer);
        const auto changes = out.To<RoomPropertiesChanged>(peer);
        // Three writes give three changes in the order sent. Peer 3's write did not alter the
        // value and is still passed on, and the writers get their own changes back.
        EXPECT_EQ(Senders(changes), (std::vector<int32_t>{2, 3, 1}));
        // Index 1 is peer 3's write of the same value, which arrives with its contents like the
        // others.
        EXPECT_EQ(changes.at(1).Properties, (Hashtable{{"local-score-1", 5}}));
        const auto players = out.To<PlayerPropertiesChanged>(peer);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0].Sender, 1);
        EXPECT_EQ(players[0].Actor, 2);
    }
    const Room* room = service.FindRoom("r");
    EXPECT_FALSE(room->Options().CustomProperties.Contains("local-score-1"));
    EXPECT_EQ(room->Members()[1].Properties(), (Hashtable{{"player-ready", false}}));
}

TEST_F(RoomServiceTest, APlayerTableEmptiedAndRefilledReachesLateJoinersAsItIs) {
    Create(1, "r");
    Join(2, "r");
    // Actor 0 means the sender's own table.
    Send(2, SetPlayerProperties{0, Hashtable{{"skin", 3}}});
    // Removing the only key leaves an empty table, which peer 3 must receive as empty and not with
    // the old skin.
    Send(2, SetPlayerProperties{0, Hashtable{{"skin", Value()}}});
    Join(3, "r");
    Send(2, SetPlayerProperties{0, Hashtable{{"team", 1}}});
    Join(4, "r");

    EXPECT_TRUE(out.To<JoinedRoom>(3).at(0).Players.at(1).Properties.Empty());
    // Compared as a whole, so a "skin" that came back with the refill would fail it.
    EXPECT_EQ(out.To<JoinedRoom>(4).at(0).Players.at(1).Properties, (Hashtable{{"team", 1}}));
    EXPECT_TRUE(out.To<OperationResult>(2).empty());
}

TEST_F(RoomServiceTest, MasterLeavingSwitchesToLowestActorAndNumbersAreNotReused) {
    ThreeInRoom();
    // Actor 3 is not the master, so its leaving must not cause a switch.
    Send(3, LeaveRoom{});
    EXPECT_TRUE(out.To<MasterChanged>(1).empty());
    Send(1, LeaveRoom{});

    EXPECT_EQ(out.To<LeftRoom>(1).size(), 1u);
    const auto left = out.To<PlayerLeft>(2);
    // One for actor 3 and one for actor 1, in that order.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].Actor, 1);
    ASSERT_EQ(out.To<MasterChanged>(2).size(), 1u);
    EXPECT_EQ(out.To<MasterChanged>(2)[0].Actor, 2);

    Join(4, "r");
    const auto joined = out.To<JoinedRoom>(4).at(0);
    // Numbers 1 and 3 are free again by now, but the newcomer gets the next one never given out.
    EXPECT_EQ(joined.LocalActor, 4);
    EXPECT_EQ(joined.MasterActor, 2);
}

TEST_F(RoomServiceTest, RemoteCallsReachTheirTargetsWithTheSenderStamped) {
    struct Case {
        RpcTarget Target;
        // Names the receiver when the target is Player; the other targets carry 0.
        int32_t TargetActor;
        std::vector<PeerId> Receivers;
    };
    const Case cases[] = {
        {RpcTarget::All, 0, {1, 2, 3}},    {RpcTarget::Others, 0, {1, 3}},
        {RpcTarget::MasterClient, 0, {1}}, {RpcTarget::Player, 3, {3}},
        {RpcTarget::Player, 9, {}},  // not a member: dropped
    };
    ThreeInRoom();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Target));
        out.Clear();
        // Actor 2 is the sender each time. It is not the master, so All, Others and MasterClient
        // give three different sets of receivers.
        Send(2, SendRpc{7, "PlayerReady", ValueArray{Value(2)}, c.Target, c.TargetActor});
        std::vector<PeerId> receivers;
        for (PeerId peer : {1u, 2u, 3u}) {
            for (const RpcEvent& event : out.To<RpcEvent>(peer)) {
                // Adds the peer once for each event, so a call delivered twice shows up as a
                // repeated number.
                receivers.push_back(peer);
                EXPECT_EQ(event.Sender, 2);
                EXPECT_EQ(event.ViewId, 7);
                EXPECT_EQ(event.Method, "PlayerReady");
                EXPECT_EQ(event.Args, ValueArray{Value(2)});
            }
        }
        EXPECT_EQ(receivers, c.Receivers);
        // The dropped call to actor 9 is covered too: the sender is not told that nobody got it.
        EXPECT_TRUE(out.To<OperationResult>(2).empty());
    }
}

TEST_F(RoomServiceTest, LateJoinerGetsSceneAndCachedObjectsUntilTheNextSceneLoad) {
    ThreeInRoom();
    Send(1, LoadScene{"StartingGameLoadingScene"});
    EXPECT_TRUE(out.To<SceneLoad>(1).empty());  // the master loads locally
    EXPECT_EQ(out.To<SceneLoad>(2).at(0).Name, "StartingGameLoadingScene");
    // Object() fills in 99 as the owner. The ids decide instead: 5 lies in the room's range and
    // yields owner 0, while 2001 and 2002 make the next object actor 2's.
    Send(1, Instantiate{Object({5})});              // room object
    Send(2, Instantiate{Object({2001, 2002})});     // actor 2's own
    EXPECT_EQ(out.To<Instantiated>(2).size(), 1u);  // not its own
    EXPECT_EQ(out.To<Instantiated>(3).size(), 2u);

    Join(4, "r");
    EXPECT_EQ(out.To<JoinedRoom>(4).at(0).Scene, "StartingGameLoadingScene");
    // The cached objects follow the JoinedRoom at once, in cache order.
    std::vector<size_t> kinds;
    for (const auto& sent : out.SentMessages) {
        if (sent.Peer == 4) {
            kinds.push_back(sent.Message.index());
        }
    }
    // Clients need the room before the objects in it, so the kinds are compared in sequence over
    // the whole output for peer 4.
    EXPECT_EQ(kinds, (std::vector<size_t>{KindOf<Welcome>(), KindOf<JoinedRoom>(),
                                          KindOf<Instantiated>(), KindOf<Instantiated>()}));
    const auto cached = out.To<Instantiated>(4);
    EXPECT_EQ(cached[0].Object.Owner, 0);
    EXPECT_EQ(cached[1].Object.Owner, 2);
    EXPECT_EQ(cached[1].Object.ViewIds, (std::vector<int32_t>{2001, 2002}));

    // A new scene drops the cached objects of the old one, both the room's and actor 2's, so peer
    // 5 gets none of them.
    Send(1, LoadScene{"GameScene_Run"});
    Send(4, LeaveRoom{});
    Join(5, "r");
    EXPECT_EQ(out.To<JoinedRoom>(5).at(0).Scene, "GameScene_Run");
    EXPECT_TRUE(out.To<Instantiated>(5).empty());
}

// About 31 KiB of room properties and 300 cached objects: more than one message could hold.
TEST_F(RoomServiceTest, LateJoinerOfAFullRoomGetsItAllInMessagesThatEncode) {
    RoomOptions options = MakeOptions(4);
    for (int key = 0; key < 30; ++key) {
        options.CustomProperties.Set(std::to_string(key), std::string(MaxStringBytes, 'p'));
    }
    Create(1, "r", options);
    ASSERT_EQ(out.To<JoinedRoom>(1).size(), 1u);
    for (int32_t i = 0; i < 300; ++i) {
        // The ids run from 1001 to 1300, all of them in actor 1's own range.
        Instantiation object = Object({1001 + i}, std::string(64, 't'));
        object.Data = ValueArray(16, Value(i));
        Send(1, Instantiate{std::move(object)});
    }
    // No object was refused, so all 300 are cached when peer 2 joins.
    ASSERT_TRUE(out.To<OperationResult>(1).empty());
    Join(2, "r");

    // Encode returns nothing for a message it cannot encode. The large properties go in the
    // JoinedRoom, while each object gets a message of its own.
    ASSERT_FALSE(Encode(out.To<JoinedRoom>(2).at(0)).empty());
    const auto cached = out.To<Instantiated>(2);
    ASSERT_EQ(cached.size(), 300u);
    for (int32_t i = 0; i < 300; ++i) {
        // The objects arrive in the order they were made.
        EXPECT_EQ(cached[static_cast<size_t>(i)].Object.ViewIds[0], 1001 + i);
        EXPECT_FALSE(Encode(cached[static_cast<size_t>(i)]).empty());
    }
}

TEST_F(RoomServiceTest, InstantiationOutsideTheSendersViewIdRangeIsRefused) {
    // Actor n owns the ids from n * 1000 + 1 to n * 1000 + 999. For actor 2 that is 2001 to 2999,
    // so 2000 and 3000 belong to nobody it may act for.
    const std::vector<std::vector<int32_t>> refused = {
        {1001},        // actor 1's range
        {3001},        // actor 3's range
        {5},           // room range, and actor 2 is not the master
        {2000},        // just below actor 2's range
        {3000},        // just above it
        {2001, 2001},  // the same id twice
        {},            // no view id
    };
    ThreeInRoom();
    for (const auto& ids : refused) {
        Send(2, Instantiate{Object(ids)});
    }
    // Each request is answered with its own refusal, one code for each entry.
    EXPECT_EQ(Codes(2), std::vector<ErrorCode>(refused.size(), ErrorCode::InvalidArguments));
    EXPECT_TRUE(out.To<Instantiated>(1).empty());

    out.Clear();
    // The lowest and the highest id of actor 2's range; both ends are included.
    Send(2, Instantiate{Object({2001, 2999})});
    Send(3, Instantiate{Object({2001})});  // in use by actor 2, and not actor 3's anyway
    Send(1, Instantiate{Object({2500})});  // the master has no claim on other actors' ranges
    // Of the three requests only actor 2's was carried out, so peer 1 hears of one object.
    EXPECT_EQ(out.To<Instantiated>(1).size(), 1u);
    EXPECT_EQ(Codes(3), std::vector<ErrorCode>{ErrorCode::InvalidArguments});
    EXPECT_EQ(Codes(1), std::vector<ErrorCode>{ErrorCode::InvalidArguments});
}

TEST_F(RoomServiceTest, ObjectsAreDestroyedByOwnerOrMasterAndWithAPlayerWhoLeaves) {
    ThreeInRoom();
    Send(2, Instantiate{Object({2001, 2002})});
    Send(2, Instantiate{Object({2003})});
    Send(1, Instantiate{Object({7})});
    out.Clear();

    // 2002 is the object's second id: any of its ids names the whole object. Actor 3 neither owns
    // it nor is the master.
    Send(3, DestroyObject{2002});
    EXPECT_EQ(Codes(3), std::vector<ErrorCode>{ErrorCode::NotMaster});
    Send(1, DestroyObject{2002});
    ASSERT_EQ(out.To<Destroyed>(3).size(), 1u);
    EXPECT_EQ(out.To<Destroyed>(3)[0].ViewId, 2001);  // the object's first view id
    // The one who asked gets no Destroyed for it, just as a sender gets no Instantiated for its
    // own object.
    EXPECT_TRUE(out.To<Destroyed>(1).empty());
    Send(1, DestroyObject{2002});  // already gone: no-op
    EXPECT_TRUE(Codes(1).empty());

    out.Clear();
    Send(2, LeaveRoom{});
    ASSERT_EQ(out.SentMessages.size(), 5u);  // LeftRoom to 2; Destroyed and PlayerLeft to 1, 3
    // Only 2003 was left of actor 2's objects, since the master had destroyed the other.
    EXPECT_EQ(out.To<Destroyed>(3).at(0).ViewId, 2003);
    // The object goes before its owner: Destroyed is sent ahead of the messages about the leaving.
    EXPECT_TRUE(std::holds_alternative<Destroyed>(out.SentMessages[0].Message));
    EXPECT_EQ(service.FindRoom("r")->FindObject(7)->Owner, 0);  // room objects stay
}

TEST_F(RoomServiceTest, CloseConnectionIsRefusedToOthersAndDoneForTheMaster) {
    ThreeInRoom();
    Send(2, CloseConnection{3});
    EXPECT_EQ(Codes(2), std::vector<ErrorCode>{ErrorCode::NotMaster});
    // A refused request does nothing to its target: the connection stays open and peer 3 is sent
    // nothing.
    EXPECT_TRUE(out.Closed.empty());
    EXPECT_EQ(out.CountTo(3), 0u);

    out.Clear();
    Send(1, CloseConnection{3});
    // The peer is told the cause in a message before its connection is closed with the same cause.
    ASSERT_EQ(out.To<Disconnecting>(3).size(), 1u);
    EXPECT_EQ(out.To<Disconnecting>(3)[0].Cause,
              static_cast<uint8_t>(DisconnectCause::ClosedByMaster));
    EXPECT_EQ(
        out.Closed,
        (std::vector<std::pair<PeerId, DisconnectCause>>{{3, DisconnectCause::ClosedByMaster}}));
    EXPECT_EQ(out.To<PlayerLeft>(2).at(0).Actor, 3);
    EXPECT_EQ(Codes(1), std::vector<ErrorCode>{ErrorCode::Ok});
    // The seat is given up at once, without waiting for the transport to report the disconnect.
    EXPECT_EQ(service.FindRoom("r")->Members().size(), 2u);

    out.Clear();
    Send(3, SetRoomProperties{Hashtable{{"x", 1}}});  // in flight from the closed peer
    service.OnDisconnected(3);
    // The player was removed by the kick, so neither its late message nor the disconnect is
    // answered or told to the others; a second PlayerLeft would appear here.
    EXPECT_TRUE(out.SentMessages.empty());
}

TEST_F(RoomServiceTest, RoomListUpdatesCarryOnlyTheRoomsThatChanged) {
    Create(1, "a");
    Connect(9);
    Send(9, JoinLobby{});
    ASSERT_EQ(out.To<RoomListUpdate>(9).size(), 1u);
    EXPECT_EQ(out.To<RoomListUpdate>(9)[0].Rooms.size(), 1u);  // the full list on entering

    Create(2, "b");
    Join(3, "a");
    Send(1, SetRoomProperties{Hashtable{{"x", 1}}});  // not in the list: no update
    // A flag given as nullopt keeps its value: this closes "b" and leaves it visible, and the next
    // line hides "a" and leaves it open.
    Send(2, SetRoomFlags{false, std::nullopt});
    Send(1, SetRoomFlags{std::nullopt, false});
    Send(2, LeaveRoom{});

    const auto updates = out.To<RoomListUpdate>(9);
    // The full list on entering and one update for each of five changes: "b" made, "a" joined, "b"
    // closed, "a" hidden, "b" emptied. The property write adds none.
    ASSERT_EQ(updates.size(), 6u);
    // Checks that update i holds a single room and returns it; at(0) throws if there is none.
    auto only = [&](size_t i) {
        EXPECT_EQ(updates[i].Rooms.size(), 1u);
        return updates[i].Rooms.at(0);
    };
    EXPECT_EQ(only(1).Name, "b");
    EXPECT_EQ(only(2).Name, "a");
    EXPECT_EQ(only(2).PlayerCount, 2);
    EXPECT_EQ(only(2).MaxPlayers, 4);
    EXPECT_FALSE(only(3).IsOpen);  // b closed
    // To the lobby a hidden room is the same as one that has ended.
    EXPECT_TRUE(only(4).Removed);  // a hidden
    EXPECT_EQ(only(4).Name, "a");
    EXPECT_TRUE(only(5).Removed);  // b emptied
    EXPECT_EQ(only(5).Name, "b");
    // Peers that never joined the lobby get no room list.
    EXPECT_TRUE(out.To<RoomListUpdate>(1).empty());
}

TEST_F(RoomServiceTest, ALongRoomListArrivesInSeveralUpdatesThatEncode) {
    constexpr PeerId Rooms = 300;
    for (PeerId peer = 1; peer <= Rooms; ++peer) {
        // 60 letters and a number from 1001 to 1300 give 300 different names of 64 characters
        // each, which makes the list long in bytes as well as in rooms.
        Create(peer, std::string(64 - 4, 'r') + std::to_string(1000 + peer));
    }
    Connect(999);
    Send(999, JoinLobby{});

    std::set<std::string> names;
    const auto updates = out.To<RoomListUpdate>(999);
    // 300 rooms do not fit in one update, so the list is split in two.
    ASSERT_EQ(updates.size(), 2u);
    for (const RoomListUpdate& update : updates) {
        EXPECT_LE(update.Rooms.size(), MaxRoomsPerUpdate);
        EXPECT_FALSE(Encode(update).empty());
        for (const RoomInfo& room : update.Rooms) {
            EXPECT_FALSE(room.Removed);
            names.insert(room.Name);
        }
    }
    // The set holds each name once, so reaching 300 proves that no room was lost where the list
    // was split.
    EXPECT_EQ(names.size(), Rooms);

    // An empty lobby still answers with one (empty) update.
    for (PeerId peer = 1; peer <= Rooms; ++peer) {
        // Each room has one member, so its leaving ends the room.
        Send(peer, LeaveRoom{});
    }
    Connect(998);
    Send(998, JoinLobby{});
    ASSERT_EQ(out.To<RoomListUpdate>(998).size(), 1u);
    EXPECT_TRUE(out.To<RoomListUpdate>(998)[0].Rooms.empty());
}

TEST_F(RoomServiceTest, RandomJoinFillsTheOldestOpenVisibleRoomOrCreatesOne) {
    // A room for two: peer 4 fills it, so the next random join has to move on to another.
    Create(1, "old", MakeOptions(2));
    // Older than "new" and with places free, so only its being hidden keeps random joins out.
    Create(2, "hidden", MakeOptions(4, false));
    Create(3, "new");
    Connect(4);
    Send(4, JoinRandomRoom{});
    EXPECT_EQ(out.To<JoinedRoom>(4).at(0).Name, "old");
    Connect(5);
    Send(5, JoinRandomRoom{});
    EXPECT_EQ(out.To<JoinedRoom>(5).at(0).Name, "new");  // "old" is full now

    // After these two lines no room can take a random join: "old" and "new" are closed and
    // "hidden" is not visible. Peer 6's request therefore has to create one.
    Send(1, SetRoomFlags{false, std::nullopt});
    Send(3, SetRoomFlags{false, std::nullopt});
    Connect(6);
    // The options and the name count only when a room is created; true asks for that if none is
    // open.
    Send(6, JoinRandomRoom{true, MakeOptions(4, true, true), "4321"});
    const auto created = out.To<JoinedRoom>(6).at(0);
    EXPECT_EQ(created.Name, "4321");
    EXPECT_TRUE(created.Created);
    EXPECT_TRUE(created.Options.PublishUserId);
}

TEST_F(RoomServiceTest, FriendLookupReportsOnlineUsersAndTheirRooms) {
    ThreeInRoom();
    Connect(4);
    // An id longer than any user's is left out of the answer, which so always fits a message.
    Send(4, FindFriends{{"user-2", "user-4", "nobody", std::string(600, 'x')}});
    const auto friends = out.To<FriendList>(4).at(0).Friends;
    // Four ids give three entries, in the order asked, with the overlong one left out and the
    // unknown "nobody" kept as offline.
    ASSERT_EQ(friends.size(), 3u);
    EXPECT_TRUE(friends[0].IsOnline);
    EXPECT_EQ(friends[0].Room, "r");
    EXPECT_TRUE(friends[1].IsOnline);
    // User-4 is the one asking: online, but in no room, so the room stays empty.
    EXPECT_EQ(friends[1].Room, "");
    EXPECT_FALSE(friends[2].IsOnline);
}

TEST_F(RoomServiceTest, BodySyncGoesToTheOthersUnreliablyWithTheSenderStamped) {
    ThreeInRoom();
    // The numbers are a view id of actor 3 and the sequence number 17, which has to reach the
    // others unchanged.
    Send(3, BodySync{3001, 17, Vector2{1.0f, 2.0f}, Vector2{}, 0.0f});
    EXPECT_TRUE(out.To<BodySyncRelay>(3).empty());
    const auto relayed = out.To<BodySyncRelay>(1);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].Sender, 3);
    EXPECT_EQ(relayed[0].Body.Sequence, 17u);
    // Goes over the whole output and not just peer 1's, so a copy sent to anybody on another lane
    // would fail.
    for (const auto& sent : out.SentMessages) {
        EXPECT_EQ(sent.Lane, Channel::Unreliable);
    }
}
