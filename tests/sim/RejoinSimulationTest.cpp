/*
 * Cuts one client off from a simulated room and checks what both sides then see: a return to the
 * same seat, a seat that waits as inactive, and a rejoin refused because the seat was given up.
 * Each test fills the room through the fixture, drops a link at the loopback network and steps the
 * simulation until a recorder shows the outcome.
 */
#include "tests/sim/RoomSimulationFixture.h"

namespace {

using RejoinSimulationTest = RoomSimulationFixture;

}  // namespace

TEST_F(RejoinSimulationTest, ALostClientReconnectsByItselfAndTakesItsSeatBack) {
    JoinRoom(3);
    Client(0).CurrentRoom()->SetCustomProperties(Hashtable{{"k", 1}});
    // The key has to reach client 1 before the drop, so that the check after the rejoin is about
    // state that outlasts the loss.
    ASSERT_TRUE(RunUntil([&] { return Client(1).CurrentRoom()->CustomProperties().Find("k"); }));
    _network.DropClient(*_transports[1]);
    ASSERT_TRUE(RunUntil([&] { return Recorder(0).Has("back:2"); }));

    EXPECT_TRUE(Recorder(1).Has("reconnecting"));
    EXPECT_FALSE(Recorder(1).Has("left"));
    EXPECT_FALSE(Recorder(1).Has("disconnected"));
    EXPECT_EQ(Client(1).LocalActor(), 2);
    EXPECT_TRUE(Client(1).InRoom());
    EXPECT_EQ(*Client(1).CurrentRoom()->CustomProperties().Find("k"), Value(1));
    for (size_t i : {0u, 2u}) {
        EXPECT_TRUE(Recorder(i).Has("away:2")) << i;
        EXPECT_TRUE(LinesStarting(i, "player-left").empty()) << i;
        EXPECT_FALSE(Client(i).CurrentRoom()->GetPlayer(2)->IsInactive()) << i;
    }
    // The seat plays on: its calls reach the others again.
    BoardIdentity(1).RPC("Mark", RpcTarget::Others, "back");
    ASSERT_TRUE(RunUntil([&] { return !Board(0).Calls.empty() && !Board(2).Calls.empty(); }));
}

TEST_F(RejoinSimulationTest, OthersSeeTheSeatAwayWhileItWaits) {
    JoinRoom(2);
    // Overrides the 30 seconds set by the fixture for this client alone; the host's own grace
    // still keeps the seat, so client 0 sees it inactive.
    Client(1).Settings().RejoinSeconds = 0.0f;  // it stays away
    _network.DropClient(*_transports[1]);
    ASSERT_TRUE(RunUntil([&] { return Recorder(0).Has("away:2"); }));
    EXPECT_TRUE(Client(0).CurrentRoom()->GetPlayer(2)->IsInactive());
    EXPECT_TRUE(Recorder(1).Has("disconnected"));
    EXPECT_FALSE(Recorder(1).Has("reconnecting"));
}

TEST_F(RejoinSimulationTest, ARefusedRejoinEndsTheStayAsTheLossWould) {
    JoinRoom(2);
    // No simulation step runs between the drop and the close request.
    _network.DropClient(*_transports[1]);
    // The master gives the waiting seat up before the client asks for it back.
    ASSERT_TRUE(Client(0).CloseConnection(*Client(0).CurrentRoom()->GetPlayer(2)));
    ASSERT_TRUE(RunUntil([&] { return Recorder(1).Has("disconnected"); }));

    EXPECT_TRUE(Recorder(1).Has("reconnecting"));
    EXPECT_TRUE(Recorder(1).Has("left"));
    // The cause reported is the original loss, not the refusal.
    EXPECT_EQ(Recorder(1).Causes.back(), DisconnectCause::Timeout);
    EXPECT_FALSE(Client(1).InRoom());
    EXPECT_TRUE(Recorder(0).Has("player-left 2"));
}
