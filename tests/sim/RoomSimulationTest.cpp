/*
 * Runs up to three clients in a simulated room and checks what they see of one another's actions.
 * A test joins the clients first, acts through one of them, then moves the simulation on, either
 * for a fixed time or until a condition holds. The outcome is read from the callback lines of each
 * recorder and the remote calls noted by each board. App index i plays actor i + 1, so Client(2)
 * is actor 3.
 */
#include <gtest/gtest.h>

#include "tests/sim/RoomSimulationFixture.h"

namespace {

class RoomSimulationTest : public RoomSimulationFixture {};

// Three clients write the same key with no simulation step between, so the writes compete. Each
// client's notices are compared with those of app 0: the order must agree everywhere, whatever it
// is.
TEST_F(RoomSimulationTest, PropertyChangesReachEveryMemberInOneOrder) {
    JoinRoom(3);
    Client(0).CurrentRoom()->SetCustomProperties({{"k", int32_t{1}}});
    Client(1).CurrentRoom()->SetCustomProperties({{"k", int32_t{2}}});
    Client(2).CurrentRoom()->SetCustomProperties({{"k", int32_t{2}}});  // unchanged: notified too
    _sim.Run(0.5f);
    const auto expected = LinesStarting(0, "room-props");
    // Stops here on a wrong count, since three empty lists would compare equal below and prove
    // nothing.
    ASSERT_EQ(expected.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(LinesStarting(i, "room-props"), expected) << "app " << i;
        EXPECT_EQ(*Client(i).CurrentRoom()->CustomProperties().Find("k"), Value(int32_t{2}));
    }
}

// Actor 1 is the master at first and so controls the board, a scene object. Once it leaves, actor
// 2 is the lowest one left and must take over both the role and the board.
TEST_F(RoomSimulationTest, MasterSwitchesToTheLowestActorWhenTheMasterLeaves) {
    JoinRoom(3);
    EXPECT_TRUE(BoardIdentity(0).IsMine());
    EXPECT_FALSE(BoardIdentity(1).IsMine());
    Client(0).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return Client(1).IsMasterClient(); }));
    // The wait above watches Client(1) only; this gives the same news time to reach Client(2).
    _sim.Run(0.2f);
    EXPECT_TRUE(Recorder(1).Has("master-switched 2"));
    EXPECT_TRUE(Recorder(2).Has("master-switched 2"));
    EXPECT_TRUE(Recorder(2).Has("player-left 1"));
    EXPECT_TRUE(BoardIdentity(1).IsMine());
    EXPECT_TRUE(Recorder(0).Has("left"));
}

// The sender is always actor 2, which is neither the master nor the single player addressed. That
// keeps the four targets apart: Others, for example, must run on a and c but not on b.
TEST_F(RoomSimulationTest, EachTargetReachesItsClientsWithTheSenderStamped) {
    JoinRoom(3);
    struct Case {
        RpcTarget Target;
        std::vector<bool> Runs;  // on a, b, c
    };
    const Case cases[] = {
        {RpcTarget::All, {true, true, true}},
        {RpcTarget::Others, {true, false, true}},
        {RpcTarget::MasterClient, {true, false, false}},
        {RpcTarget::Player, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Target));
        // A single player is addressed by passing the player object instead of a target; actor 3
        // is app c.
        if (c.Target == RpcTarget::Player) {
            BoardIdentity(1).RPC("Ping", *Client(1).CurrentRoom()->GetPlayer(3));
        } else {
            BoardIdentity(1).RPC("Ping", c.Target);
        }
        _sim.Run(0.2f);
        for (size_t i = 0; i < 3; ++i) {
            const auto expected =
                c.Runs[i] ? std::vector<std::string>{"Ping from 2"} : std::vector<std::string>{};
            // An empty list matters as much as a filled one: it shows that the call did not run on
            // a client outside the target.
            EXPECT_EQ(Board(i).Calls, expected) << "app " << i;
            // The boards live through all cases, so a call left here would fail the next one.
            Board(i).Calls.clear();
        }
    }
}

// More cached objects than one message holds; the joiner loads the room's scene first.
TEST_F(RoomSimulationTest, LateJoinerCreatesEveryCachedObjectInTheRoomsScene) {
    constexpr int Count = 300;
    JoinRoom(2);
    Client(0).LoadLevel("Game");
    ASSERT_TRUE(RunUntil([&] { return AppAt(1).GetScene().Name() == "Game"; }));
    for (int i = 0; i < Count; ++i) {
        // Sixteen copies of the index make each object's data its own, so a mixed-up or cut
        // payload shows in the comparison below.
        const ValueArray data(16, Value(i));
        ASSERT_NE(Client(0).Instantiate("probe", {float(i), 4, 0}, Quaternion::Identity(), data),
                  nullptr);
    }
    // The ids run from 1001 to 1300 in order of creation, so waiting for 1000 + 300 waits for the
    // last object. Client(2) joins only after that and has to get them all from the cache.
    ASSERT_TRUE(RunUntil([&] { return Client(1).FindIdentity(1000 + Count) != nullptr; }));

    ASSERT_TRUE(Client(2).JoinRoom("1234"));
    ASSERT_TRUE(RunUntil([&] { return Client(2).FindIdentity(1000 + Count) != nullptr; }));
    EXPECT_EQ(AppAt(2).GetScene().Name(), "Game");
    for (int i = 0; i < Count; ++i) {
        NetworkIdentity* copy = Client(2).FindIdentity(1001 + i);
        ASSERT_NE(copy, nullptr) << i;
        EXPECT_EQ(copy->OwnerActor(), 1);
        EXPECT_FALSE(copy->IsMine());
        EXPECT_EQ(copy->GetTransform().Position(), Vector3(float(i), 4, 0));
        EXPECT_EQ(copy->InstantiationData(), ValueArray(16, Value(i)));
        // Compares addresses, not names: the copy must live in the scene this app has now, not in
        // one replaced during the join.
        EXPECT_EQ(&copy->GetGameObject().GetScene(), &AppAt(2).GetScene()) << i;
    }
}

TEST_F(RoomSimulationTest, CallsSentRightAfterASceneLoadReachTheNewScene) {
    JoinRoom(3);
    Client(0).LoadLevel("Game");
    // No simulation step lies between the load and this call, so the receivers are still in the
    // old scene when it is sent.
    BoardIdentity(0).RPC("Mark", RpcTarget::Others, "hello");
    ASSERT_TRUE(RunUntil([&] {
        return AppAt(1).GetScene().Name() == "Game" && AppAt(2).GetScene().Name() == "Game" &&
               !Board(1).Calls.empty() && !Board(2).Calls.empty();
    }));
    for (size_t i = 1; i < 3; ++i) {
        // The board's name carries its scene, which proves that the call ran on the new scene's
        // board and not on the one being replaced.
        EXPECT_EQ(Board(i).GetGameObject().Name(), "Board Game");
        EXPECT_EQ(Board(i).Calls, std::vector<std::string>{"Mark hello"});
    }
}

// Two members fill the room "1234", and the third client tries each way in. The codes are compared
// along with the callback lines, because different causes share one callback.
TEST_F(RoomSimulationTest, EveryRoomErrorCodeReachesTheCallbacks) {
    JoinRoom(2, 2);
    struct Case {
        std::function<void(NetworkClient&)> Try;
        std::string Line;
        ErrorCode Code;
    };
    // The full room is also no random match, so JoinRandomOrCreateRoom goes on to create "1234"
    // and fails because that name is taken. It therefore reports create-failed, not random-failed.
    const Case cases[] = {
        {[](NetworkClient& c) { c.JoinRoom("1234"); }, "join-failed", ErrorCode::GameFull},
        {[](NetworkClient& c) { c.CreateRoom("1234", {}); }, "create-failed",
         ErrorCode::GameIdAlreadyExists},
        {[](NetworkClient& c) { c.JoinRandomOrCreateRoom("1234", {}); }, "create-failed",
         ErrorCode::GameIdAlreadyExists},
        {[](NetworkClient& c) { c.JoinRoom("9999"); }, "join-failed", ErrorCode::GameDoesNotExist},
        {[](NetworkClient& c) { c.JoinRandomRoom(); }, "random-failed",
         ErrorCode::NoRandomMatchFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Recorder(2).Lines.clear();
        Recorder(2).Codes.clear();
        c.Try(Client(2));
        ASSERT_TRUE(RunUntil([&] { return !Recorder(2).Codes.empty(); }));
        EXPECT_EQ(Recorder(2).Lines, std::vector<std::string>{c.Line});
        EXPECT_EQ(Recorder(2).Codes, std::vector<ErrorCode>{c.Code});
    }

    Client(0).CurrentRoom()->SetIsOpen(false);
    // Frees a seat, so that the refusal below can only come from the closed room and not from a
    // full one.
    Client(1).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return Client(0).CurrentRoom()->PlayerCount() == 1; }));
    Recorder(2).Codes.clear();
    Client(2).JoinRoom("1234");
    ASSERT_TRUE(RunUntil([&] { return !Recorder(2).Codes.empty(); }));
    EXPECT_EQ(Recorder(2).Codes, std::vector<ErrorCode>{ErrorCode::GameClosed});
}

TEST_F(RoomSimulationTest, OnlyTheMasterClosesAnotherConnection) {
    JoinRoom(3);
    NetworkPlayer& c = *Client(1).CurrentRoom()->GetPlayer(3);
    EXPECT_FALSE(Client(1).CloseConnection(c));
    // Gives a request sent by mistake time to arrive before checking that actor 3 is still in the
    // room.
    _sim.Run(0.3f);
    EXPECT_TRUE(Client(2).InRoom());

    EXPECT_TRUE(Client(0).CloseConnection(*Client(0).CurrentRoom()->GetPlayer(3)));
    ASSERT_TRUE(RunUntil([&] { return !Client(2).IsConnected(); }));
    EXPECT_EQ(Recorder(2).Causes, std::vector<DisconnectCause>{DisconnectCause::ClosedByMaster});
    EXPECT_TRUE(RunUntil([&] { return Recorder(1).Has("player-left 3"); }));
}

}  // namespace
