/*
 * Drives a RoomService against an in-memory registry and checks both directions between them. What
 * the service tells the registry is logged as text in Events, in call order; what the registry
 * answers is set through the fake's public fields, and the tests then read which messages the
 * peers got. The fake looks at its fields on every call, so a test can change them between two
 * messages and the service meets the new state at its next question. Most tests send through peers
 * whose user ids come from their peer numbers, which is why names such as user-1 appear in the
 * expected events.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <set>

#include "tests/net/service/RoomServiceFixture.h"

using namespace protocol;

namespace {

// A registry that writes down what the service tells it and answers as a test sets it up.
class FakeRegistry : public RoomRegistry {
public:
    // The call is logged before the outcome is decided, so refused and failed claims show up in
    // Events too. The test of generated names relies on this to see each name that was tried.
    RegistryAnswer Claim(const std::string& name) override {
        Events.push_back("claim " + name);
        if (Unreachable) {
            return RegistryAnswer::Unavailable;
        }
        return TakenElsewhere.contains(name) ? RegistryAnswer::Taken : RegistryAnswer::Ok;
    }
    // Only departures from an open, visible room are spelled out: 2 of 4 players gives "update
    // 1234 2/4", and the same room closed and hidden gives "update 1234 2/4 closed hidden".
    void Update(const RoomInfo& info, bool isVisible) override {
        Events.push_back(fmt::format("update {} {}/{}{}{}", info.Name, info.PlayerCount,
                                     info.MaxPlayers, info.IsOpen ? "" : " closed",
                                     isVisible ? "" : " hidden"));
    }
    void Remove(const std::string& name) override { Events.push_back("remove " + name); }
    // Unreachable is looked at before Slow, so a registry that is both counts as away. A room
    // found in Elsewhere is returned with false as its last field, meaning that the address is
    // another server's; the tests use true there for this server.
    RegistryLocation Locate(const std::string& name) override {
        if (Unreachable) {
            return {};
        }
        // There is no callback to the service. A Pending lookup gets its real answer only when
        // Locate is called again after Slow has been cleared.
        if (Slow) {
            return {RegistryAnswer::Pending};
        }
        auto found = Elsewhere.find(name);
        return found == Elsewhere.end()
                   ? RegistryLocation{RegistryAnswer::NotFound}
                   : RegistryLocation{RegistryAnswer::Ok, found->second, name, false};
    }
    // Slow has no effect here or on the next two lookups: they answer at once even while Locate is
    // pending.
    RegistryLocation OldestOpenRoom() override {
        return Unreachable ? RegistryLocation{} : OldestOpen;
    }
    RegistryLocation LeastLoadedServer() override {
        return Unreachable ? RegistryLocation{} : LeastLoaded;
    }
    // Appends to what the caller already has in `rooms` and leaves it untouched when the registry
    // is away.
    RegistryAnswer ListRooms(size_t max, std::vector<RoomInfo>& rooms) override {
        if (Unreachable) {
            return RegistryAnswer::Unavailable;
        }
        // The min keeps the end iterator inside Listed. With three rooms listed, a max of 2 copies
        // the first two, which are the oldest, and a max of 10 copies all three.
        rooms.insert(rooms.end(), Listed.begin(),
                     Listed.begin() + static_cast<std::ptrdiff_t>(std::min(max, Listed.size())));
        return RegistryAnswer::Ok;
    }

    // An empty room means the user is online but in no room: "present user-2" as against "present
    // user-2 in 1234".
    void Present(const std::string& userId, const std::string& room) override {
        Events.push_back("present " + userId + (room.empty() ? "" : " in " + room));
    }
    void Absent(const std::string& userId) override { Events.push_back("absent " + userId); }
    // Gives one entry for each id asked, in the order asked. An unknown user is not left out but
    // reported as offline with an empty room, so the answer's length follows the question's.
    RegistryAnswer FindUsers(std::span<const std::string> userIds,
                             std::vector<FriendInfo>& found) override {
        if (Unreachable) {
            return RegistryAnswer::Unavailable;
        }
        for (const std::string& userId : userIds) {
            auto where = Users.find(userId);
            found.push_back(where == Users.end() ? FriendInfo{userId, false, ""}
                                                 : FriendInfo{userId, true, where->second});
        }
        return RegistryAnswer::Ok;
    }

    // True means that no lookup is still on its way.
    bool Poll() override { return !Slow; }

    // Makes every method that returns an answer fail. Update, Remove, Present and Absent return
    // nothing and go on logging.
    bool Unreachable = false;
    bool Slow = false;  // lookups by code are on their way until it is false again
    std::map<std::string, std::string> Users;  // user id -> room, across the cluster
    // Only Claim reads these names. Locate does not, so a name that is both taken and findable
    // must be put in Elsewhere as well.
    std::set<std::string> TakenElsewhere;
    std::map<std::string, std::string> Elsewhere;  // room -> its server's address
    std::vector<RoomInfo> Listed;                  // the cluster's room list, oldest first
    // By default no open room exists in the cluster, so a random join has nothing to be sent to.
    RegistryLocation OldestOpen{RegistryAnswer::NotFound};
    // By default this server carries the least load (the last field is true), so creates stay here
    // unless a test says otherwise.
    RegistryLocation LeastLoaded{RegistryAnswer::Ok, "10.0.0.9:4000", "", true};
    // Room and user events share this one log, which keeps their true order; EventsAbout picks one
    // kind out of it.
    std::vector<std::string> Events;
};

// The events about users (`users` true) or about rooms (false), in order.
std::vector<std::string> EventsAbout(const std::vector<std::string>& events, bool users) {
    std::vector<std::string> kept;
    for (const std::string& event : events) {
        // Comparing with `users` puts each event in exactly one of the two groups: what is not
        // about a user counts as being about a room.
        if ((event.starts_with("present") || event.starts_with("absent")) == users) {
            kept.push_back(event);
        }
    }
    return kept;
}

class RoomServiceRegistryTest : public ::testing::Test {
protected:
    // The user id follows from the peer number, so peer 2 is always "user-2". A test that needs
    // two connections of one user has to send its own Hello.
    void Connect(PeerId peer) {
        service.OnConnected(peer);
        service.OnMessage(peer, Hello{Version, "user-" + std::to_string(peer), "nick", "1.0"});
    }
    // The last operation result `peer` got.
    OperationResult LastResult(PeerId peer) const {
        // Calling back() on an empty vector is undefined, so a peer without results yields a
        // default result instead.
        auto results = out.To<OperationResult>(peer);
        return results.empty() ? OperationResult{} : results.back();
    }

    // The service is given the output and the registry when it is built and uses both as long as
    // it lives. Members are built in order of declaration and destroyed in reverse, so it must
    // stay the last of the three.
    FakeRegistry registry;
    RecordingOutput out;
    RoomService service{out, {}, &registry};
};

TEST_F(RoomServiceRegistryTest, TheRegistryFollowsARoomFromItsClaimToItsEnd) {
    Connect(1);
    Connect(2);
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    service.OnMessage(2, JoinRoom{"1234"});
    // Both flags change in one message, and the registry gets one update for them, not two.
    service.OnMessage(1, SetRoomFlags{false, false});
    service.OnMessage(1, LeaveRoom{});
    // Peer 2 is the last member. Its loss ends the room, which the registry hears as a remove with
    // no "0/4" update before it.
    service.OnDisconnected(2);
    EXPECT_EQ(EventsAbout(registry.Events, false),
              (std::vector<std::string>{"claim 1234", "update 1234 1/4", "update 1234 2/4",
                                        "update 1234 2/4 closed hidden",
                                        "update 1234 1/4 closed hidden", "remove 1234"}));
}

TEST_F(RoomServiceRegistryTest, WhatTheRegistryRefusesIsRefusedWithACode) {
    struct Case {
        const char* Name;
        bool Unreachable;
        Message Request;
        ErrorCode Code;
        const char* Says;  // part of the result's message
    };
    const Case cases[] = {
        {"create a name held elsewhere", false, CreateRoom{"7777", MakeOptions(4)},
         ErrorCode::GameIdAlreadyExists, "7777"},
        {"create, registry away", true, CreateRoom{"1234", MakeOptions(4)},
         ErrorCode::InvalidOperation, "directory"},
        {"random create, registry away", true, JoinRandomRoom{true, MakeOptions(4), ""},
         ErrorCode::InvalidOperation, "directory"},
        {"join a room nowhere", false, JoinRoom{"4444"}, ErrorCode::GameDoesNotExist,
         "no room named '4444'"},
        {"join, registry away", true, JoinRoom{"5555"}, ErrorCode::InvalidOperation, "directory"},
    };
    // The three fields stay set for all cases, and only Unreachable changes from one to the next.
    registry.TakenElsewhere = {"7777"};
    // Room 5555 does exist elsewhere, yet the last case expects InvalidOperation: a lookup that
    // got no answer must not be reported as a room that does not exist.
    registry.Elsewhere = {{"5555", "10.0.0.2:4000"}};
    registry.OldestOpen = {RegistryAnswer::Ok, "10.0.0.3:4000", "6666", false};
    PeerId peer = 1;
    for (const Case& c : cases) {
        registry.Unreachable = c.Unreachable;
        // Each case gets a new peer, starting with 2, so LastResult cannot pick up a result from
        // an earlier case.
        Connect(++peer);
        service.OnMessage(peer, c.Request);
        const OperationResult result = LastResult(peer);
        EXPECT_EQ(result.Code, c.Code) << c.Name;
        EXPECT_THAT(result.Message, ::testing::HasSubstr(c.Says)) << c.Name;
    }
    EXPECT_EQ(service.RoomCount(), 0u) << "a refused create makes no room";
}

// The cases share one service and build on each other, so their order matters. Peer 5 creates a
// room here in the fifth case, then peers 6 and 7 join it, which makes 3 players in a room for 4.
TEST_F(RoomServiceRegistryTest, JoinsOfRoomsElsewhereAreSentToTheirServer) {
    const RegistryLocation none{RegistryAnswer::NotFound};
    const RegistryLocation here{RegistryAnswer::Ok, "10.0.0.1:4000", "", true};
    const RegistryLocation far{RegistryAnswer::Ok, "10.0.0.4:4000", "", false};
    const RegistryLocation oldestFar{RegistryAnswer::Ok, "10.0.0.3:4000", "6666", false};
    // "room-1" is the name the service generates for its first unnamed room, made by the fifth
    // case. The sixth case depends on the two being equal.
    const RegistryLocation oldestHere{RegistryAnswer::Ok, "10.0.0.1:4000", "room-1", true};
    struct Case {
        const char* Name;
        bool Unreachable;
        RegistryLocation OldestOpen;
        RegistryLocation LeastLoaded;
        Message Request;
        std::optional<Redirect> Expected;  // nullopt: answered here, in a room of this server
    };
    const Case cases[] = {
        {"join by code", false, none, here, JoinRoom{"5555"},
         Redirect{KindOf<JoinRoom>(), "10.0.0.2:4000", "5555"}},
        {"rejoin", false, none, here, RejoinRoom{"5555", "secret"},
         Redirect{KindOf<RejoinRoom>(), "10.0.0.2:4000", "5555"}},
        {"random, the oldest open room elsewhere", false, oldestFar, here,
         JoinRandomRoom{false, {}, ""}, Redirect{KindOf<JoinRoom>(), "10.0.0.3:4000", "6666"}},
        {"random or create, none open, less load elsewhere", false, none, far,
         JoinRandomRoom{true, MakeOptions(4), "n"},
         Redirect{KindOf<CreateRoom>(), "10.0.0.4:4000", "n"}},
        // From here on this server holds an open room: the first of these makes it.
        {"random or create, none open, least load here", false, none, here,
         JoinRandomRoom{true, MakeOptions(4), ""}, std::nullopt},
        {"random, the oldest open room here", false, oldestHere, far, JoinRandomRoom{false, {}, ""},
         std::nullopt},
        {"random, registry away: this server's rooms", true, oldestFar, far,
         JoinRandomRoom{false, {}, ""}, std::nullopt},
    };
    registry.Elsewhere = {{"5555", "10.0.0.2:4000"}};
    PeerId peer = 0;
    for (const Case& c : cases) {
        registry.Unreachable = c.Unreachable;
        registry.OldestOpen = c.OldestOpen;
        registry.LeastLoaded = c.LeastLoaded;
        Connect(++peer);
        service.OnMessage(peer, c.Request);
        const std::vector<Redirect> redirects = out.To<Redirect>(peer);
        if (c.Expected) {
            ASSERT_EQ(redirects.size(), 1u) << c.Name;
            // Direct requests keep their own kind. A random join does not: the choice has been
            // made by then, so the client is told to send a JoinRoom for the room found, or a
            // CreateRoom with the name it asked for.
            EXPECT_EQ(redirects[0].Operation, c.Expected->Operation) << c.Name;
            EXPECT_EQ(redirects[0].Address, c.Expected->Address) << c.Name;
            EXPECT_EQ(redirects[0].Name, c.Expected->Name) << c.Name;
            // The redirect is the whole answer to the request; a result beside it would answer it
            // twice.
            EXPECT_TRUE(out.To<OperationResult>(peer).empty()) << c.Name;
        } else {
            EXPECT_TRUE(redirects.empty()) << c.Name;
            EXPECT_FALSE(out.To<JoinedRoom>(peer).empty()) << c.Name;
        }
    }
}

TEST_F(RoomServiceRegistryTest, TheLobbyListsTheRoomsOfEveryServer) {
    // The last entry each room has in `peer`'s updates since the last Clear ("-" once removed).
    const auto told = [&](PeerId peer) {
        std::map<std::string, std::string> rooms;
        for (const RoomListUpdate& update : out.To<RoomListUpdate>(peer)) {
            for (const RoomInfo& room : update.Rooms) {
                rooms[room.Name] =
                    room.Removed ? "-" : fmt::format("{}/{}", room.PlayerCount, room.MaxPlayers);
            }
        }
        return rooms;
    };
    Connect(1);
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    // The cluster's list also holds 1234, which lives on this server. The lobby must show it once
    // among the others.
    registry.Listed = {
        {"5555", 1, 4, true, false}, {"1234", 1, 4, true, false}, {"6666", 3, 4, true, false}};
    Connect(2);
    service.OnMessage(2, JoinLobby{});
    EXPECT_EQ(told(2), (std::map<std::string, std::string>{
                           {"1234", "1/4"}, {"5555", "1/4"}, {"6666", "3/4"}}));

    // Other servers' rooms change, end and begin; the lobby hears of it at the next refresh.
    out.Clear();
    // One room grows, 6666 is gone and 7777 is new. 1234 is missing from the list as well,
    // although it still lives here; its absence must not be passed on as a removal.
    registry.Listed = {{"5555", 2, 4, true, false}, {"7777", 1, 4, true, false}};
    service.Tick(0.5f);
    EXPECT_TRUE(told(2).empty()) << "the list is read again only every few seconds";
    // With the half second before it, this takes the time since the lobby's first list past the
    // refresh interval.
    service.Tick(static_cast<float>(RoomService::RemoteListSeconds));
    EXPECT_EQ(told(2),
              (std::map<std::string, std::string>{{"5555", "2/4"}, {"6666", "-"}, {"7777", "1/4"}}))
        << "this server's own room stays as it is";

    // While the registry is away the lobby keeps what it was told.
    out.Clear();
    // A list that could not be read must not be taken for an empty one, or 5555 and 7777 would now
    // be told as removed.
    registry.Unreachable = true;
    service.Tick(static_cast<float>(RoomService::RemoteListSeconds));
    EXPECT_TRUE(told(2).empty());
}

TEST_F(RoomServiceRegistryTest, WhatWaitsForTheRegistryIsHandledInOrderWhileRoomsPlayOn) {
    registry.Elsewhere = {{"5555", "10.0.0.2:4000"}};
    Connect(1);
    Connect(2);
    // The room is set up before the registry turns slow, so that only peer 3's requests have
    // anything to wait for.
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    service.OnMessage(2, JoinRoom{"1234"});

    registry.Slow = true;
    Connect(3);
    service.OnMessage(3, JoinRoom{"5555"});
    // The fake answers FindUsers at once even when slow, so nothing but the join ahead of it can
    // hold this request back.
    service.OnMessage(3, FindFriends{{"user-1"}});
    // Waiting is a matter of the single peer: peer 1 has nothing pending, and its call goes
    // through while peer 3's requests wait.
    service.OnMessage(1, SendRpc{7, "Ping", {}, RpcTarget::Others, 0});
    service.Tick(0.1f);
    EXPECT_FALSE(out.To<RpcEvent>(2).empty()) << "the room plays on";
    EXPECT_TRUE(out.To<Redirect>(3).empty());
    EXPECT_TRUE(out.To<FriendList>(3).empty()) << "it waits behind the join";

    registry.Slow = false;
    // The held requests go on from Tick; peer 3 sends nothing more to set them off.
    service.Tick(0.1f);
    std::vector<size_t> kinds;
    // To<T> picks out one type of message and would lose the order between types, so the raw log
    // is read. Welcome is left out because it answers the connecting, not the two requests.
    for (const RecordingOutput::Sent& sent : out.SentMessages) {
        if (sent.Peer == 3 && !std::holds_alternative<Welcome>(sent.Message)) {
            kinds.push_back(sent.Message.index());
        }
    }
    EXPECT_EQ(kinds, (std::vector<size_t>{KindOf<Redirect>(), KindOf<FriendList>()}));
}

TEST_F(RoomServiceRegistryTest, GeneratedNamesSkipThoseHeldElsewhere) {
    registry.TakenElsewhere = {"room-1", "room-2"};
    Connect(1);
    service.OnMessage(1, JoinRandomRoom{true, MakeOptions(4), ""});
    EXPECT_NE(service.FindRoom("room-3"), nullptr);
    // A name that was refused was never held, so it needs no remove before the next one is tried.
    EXPECT_EQ(EventsAbout(registry.Events, false),
              (std::vector<std::string>{"claim room-1", "claim room-2", "claim room-3",
                                        "update room-3 1/4"}));
}

TEST_F(RoomServiceRegistryTest, ARoomRefusedForItsPropertiesGivesItsClaimBack) {
    RoomOptions options = MakeOptions(4);
    // One value of 40 * 1024 = 40960 characters, enough for the create to be refused.
    options.CustomProperties.Set("big", std::string(40 * 1024, 'x'));
    Connect(1);
    service.OnMessage(1, CreateRoom{"1234", options});
    EXPECT_EQ(LastResult(1).Code, ErrorCode::InvalidArguments);
    // The name is claimed before the properties are refused. Without the remove it would stay held
    // for a room that was never made.
    EXPECT_EQ(EventsAbout(registry.Events, false),
              (std::vector<std::string>{"claim 1234", "remove 1234"}));
}

TEST_F(RoomServiceRegistryTest, TheRegistryKnowsWhereEachUserIs) {
    Connect(1);
    Connect(2);
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    service.OnMessage(2, JoinRoom{"1234"});
    service.OnMessage(2, LeaveRoom{});
    Connect(3);  // a second connection of user-1
    service.OnConnected(4);
    // User-1 now has two connections: peer 1, which is in room 1234, and this one, which is in no
    // room.
    service.OnMessage(4, Hello{Version, "user-1", "nick", "1.0"});
    // User-1 is still connected through peer 4, so this is reported as present without a room.
    // "absent user-1" comes only when peer 4 goes as well.
    service.OnDisconnected(1);
    service.OnDisconnected(2);
    service.OnDisconnected(4);
    EXPECT_EQ(EventsAbout(registry.Events, true),
              (std::vector<std::string>{"present user-1", "present user-2",
                                        "present user-1 in 1234", "present user-2 in 1234",
                                        "present user-2", "present user-3", "present user-1",
                                        "present user-1", "absent user-2", "absent user-1"}));
}

// User-1 is in a room here but unknown to the fake's Users, which tells the two sources apart. The
// registry's answer is used alone while it can be had, so user-1 is offline; with the registry
// away, this server's own peers are searched and user-1 is found in 1234.
TEST_F(RoomServiceRegistryTest, FriendsAreFoundThroughTheRegistryOrHereWhenItIsAway) {
    registry.Users = {{"far", "9999"}};
    Connect(1);
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    Connect(2);
    // The id of 200 characters is left out of the answer from either source, so three ids give two
    // entries.
    const std::vector<std::string> ids = {"far", "user-1", std::string(200, 'x')};
    for (bool away : {false, true}) {
        registry.Unreachable = away;
        out.Clear();
        service.OnMessage(2, FindFriends{ids});
        auto lists = out.To<FriendList>(2);
        // Stops the test here on a missing answer, before lists[0] is read.
        ASSERT_EQ(lists.size(), 1u);
        const std::vector<FriendInfo> expected =
            away ? std::vector<FriendInfo>{{"far", false, ""}, {"user-1", true, "1234"}}
                 : std::vector<FriendInfo>{{"far", true, "9999"}, {"user-1", false, ""}};
        ASSERT_EQ(lists[0].Friends.size(), expected.size()) << "away " << away;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(lists[0].Friends[i].UserId, expected[i].UserId) << "away " << away;
            EXPECT_EQ(lists[0].Friends[i].IsOnline, expected[i].IsOnline) << "away " << away;
            EXPECT_EQ(lists[0].Friends[i].Room, expected[i].Room) << "away " << away;
        }
    }
}

}  // namespace
