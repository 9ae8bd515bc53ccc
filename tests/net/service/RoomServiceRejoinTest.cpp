/*
 * Checks what happens to a player's seat when its connection is lost: it is kept, inactive, for a
 * grace period and can be taken over by a new connection that sends the seat's secret. The harness
 * builds one fixed room and remembers the secrets handed out, then clears the output so that tests
 * count only what they cause. From there a test ends a connection with some cause, moves time on
 * with Tick and either rejoins or lets the grace run out. Start must have run before a secret is
 * asked for.
 */
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/net/service/RoomServiceFixture.h"

using namespace protocol;

namespace {

// Peers 1 (the master, actor 1) and 2 (actor 2) in room "r"; actor 1 owns object 1001.
class RejoinHarness : public RoomServiceHarness {
public:
    RejoinHarness() : RoomServiceHarness(WithGrace()) {}

    // Static because it runs while the base class is being built, before this object's own members
    // exist.
    static RoomServiceLimits WithGrace() {
        RoomServiceLimits limits;
        // The ticks in the tests are chosen around these 30 seconds: 20 is within them, 29.9 is
        // just short and 31 is past them.
        limits.RejoinGraceSeconds = 30.0f;
        return limits;
    }
    void Start() {
        Create(1, "r");
        Join(2, "r");
        Instantiation object;
        object.Template = "hero";
        object.ViewIds = {1001};
        Send(1, Instantiate{object});
        // Actor 0 stands for the sender itself, so this gives actor 1 a property that must still
        // be there after a rejoin.
        Send(1, SetPlayerProperties{0, Hashtable{{"skin", 3}}});
        // The secrets have to be copied here, since the Clear below drops the JoinedRoom messages
        // that carry them.
        for (PeerId peer : {1u, 2u}) {
            _firstSecrets[peer] = out.To<JoinedRoom>(peer).back().RejoinSecret;
        }
        out.Clear();
    }
    // The secret that `peer`'s last JoinedRoom carried.
    std::string SecretOf(PeerId peer) const {
        // A peer that joined after Start has its message in the output, and one that joined during
        // Start is found in the saved secrets. For a peer with neither, at() throws.
        const std::vector<JoinedRoom> joined = out.To<JoinedRoom>(peer);
        return joined.empty() ? _firstSecrets.at(peer) : joined.back().RejoinSecret;
    }
    // `peer` has to be a new connection: it connects first and then asks for the seat that the
    // secret belongs to.
    void Rejoin(PeerId peer, const std::string& secret, const std::string& room = "r") {
        Connect(peer);
        Send(peer, RejoinRoom{room, secret});
    }

private:
    std::map<PeerId, std::string> _firstSecrets;
};

// The harness is a separate base so that a test can also build it on its own, once for each case,
// without the fixture.
class RoomServiceRejoinTest : public ::testing::Test, public RejoinHarness {
protected:
    void SetUp() override { Start(); }
};

// Each seat's connection and whether it is away, in seat order.
std::vector<std::pair<PeerId, bool>> Seats(const Room& room) {
    // A snapshot by value, so it can be compared with the seats after a request that should have
    // changed nothing.
    std::vector<std::pair<PeerId, bool>> seats;
    for (const RoomMember& member : room.Members()) {
        seats.emplace_back(member.Peer, member.IsInactive);
    }
    return seats;
}

}  // namespace

TEST_F(RoomServiceRejoinTest, ALostMasterKeepsItsSeatAndAuthorityWhileAway) {
    service.OnDisconnected(1, DisconnectCause::Timeout);

    const Room& room = *service.FindRoom("r");
    ASSERT_EQ(room.Members().size(), 2u);
    EXPECT_TRUE(room.Members().front().IsInactive);
    EXPECT_EQ(room.MasterActor(), 1);
    EXPECT_EQ(room.Objects().size(), 1u);
    // The others learn of the loss as a change of activity, not as a departure.
    ASSERT_EQ(out.To<PlayerActivity>(2).size(), 1u);
    EXPECT_EQ(out.To<PlayerActivity>(2)[0].Actor, 1);
    EXPECT_TRUE(out.To<PlayerActivity>(2)[0].IsInactive);
    EXPECT_TRUE(out.To<PlayerLeft>(2).empty());
    EXPECT_TRUE(out.To<MasterChanged>(2).empty());
    // Nobody else takes the master's rights, and calls to the away master go nowhere.
    Send(2, LoadScene{"GameScene_Race"});
    EXPECT_EQ(Codes(2), std::vector<ErrorCode>{ErrorCode::NotMaster});
    // The call is addressed to the master's seat, which nobody is connected to. It must be neither
    // sent to the lost peer nor passed on to peer 2.
    Send(2, SendRpc{7, "PlayerReady", {}, RpcTarget::MasterClient, 0});
    EXPECT_EQ(out.CountTo(1), 0u);
}

TEST_F(RoomServiceRejoinTest, ARejoinGivesTheSeatBackWithTheRoomAsItIs) {
    const std::string secret = SecretOf(1);
    out.Clear();
    service.OnDisconnected(1, DisconnectCause::Timeout);
    Send(2, SetRoomProperties{Hashtable{}});  // a change while away reaches nobody away
    // Also drops the notice that actor 1 went away, so the single PlayerActivity checked later is
    // the one for its return.
    out.Clear();
    service.Tick(20.0f);
    Rejoin(5, secret);

    ASSERT_EQ(out.To<JoinedRoom>(5).size(), 1u);
    const JoinedRoom joined = out.To<JoinedRoom>(5)[0];
    EXPECT_EQ(joined.LocalActor, 1);
    EXPECT_EQ(joined.MasterActor, 1);
    ASSERT_EQ(joined.Players.size(), 2u);
    EXPECT_FALSE(joined.Players[0].IsInactive);
    EXPECT_EQ(*joined.Players[0].Properties.Find("skin"), Value(3));
    // The seat keeps the user id it was made with, although the connection behind it is now peer
    // 5.
    EXPECT_EQ(joined.Players[0].UserId, "user-1");
    EXPECT_EQ(joined.RejoinSecret.size(), secret.size());
    // A rejoin replaces the secret with a new one of the same length, so each works for one return
    // only.
    EXPECT_NE(joined.RejoinSecret, secret);
    // A returning player is sent its own objects too, as the new connection knows nothing of what
    // the lost one had made.
    ASSERT_EQ(out.To<Instantiated>(5).size(), 1u);
    EXPECT_EQ(out.To<Instantiated>(5)[0].Object.ViewIds, std::vector<int32_t>{1001});
    ASSERT_EQ(out.To<PlayerActivity>(2).size(), 1u);
    EXPECT_FALSE(out.To<PlayerActivity>(2)[0].IsInactive);
    EXPECT_TRUE(out.To<PlayerActivity>(5).empty());

    // The new connection acts as the seat: the master's rights and its messages are its own.
    out.Clear();
    Send(5, LoadScene{"GameScene_Race"});
    EXPECT_TRUE(Codes(5).empty());
    Send(2, SendRpc{7, "PlayerReady", {}, RpcTarget::MasterClient, 0});
    EXPECT_EQ(out.To<RpcEvent>(5).size(), 1u);
    // 20 + 20 = 40 seconds since the loss, more than the grace of 30. An expiry left running would
    // remove the player here.
    service.Tick(20.0f);  // past the first grace: the seat is taken, nothing expires
    EXPECT_TRUE(out.To<PlayerLeft>(2).empty());
}

TEST_F(RoomServiceRejoinTest, WhenTheGraceRunsOutTheLeaveRulesApply) {
    service.OnDisconnected(1, DisconnectCause::Timeout);
    service.Tick(29.9f);
    EXPECT_TRUE(out.To<PlayerLeft>(2).empty());
    // 29.9 + 0.2 = 30.1 seconds, just past the grace. The seat now ends like any leaving player's:
    // its object is destroyed, the others are told it left and the next actor becomes master.
    service.Tick(0.2f);

    ASSERT_EQ(out.To<Destroyed>(2).size(), 1u);
    EXPECT_EQ(out.To<Destroyed>(2)[0].ViewId, 1001);
    ASSERT_EQ(out.To<PlayerLeft>(2).size(), 1u);
    EXPECT_EQ(out.To<PlayerLeft>(2)[0].Actor, 1);
    ASSERT_EQ(out.To<MasterChanged>(2).size(), 1u);
    EXPECT_EQ(out.To<MasterChanged>(2)[0].Actor, 2);
}

TEST_F(RoomServiceRejoinTest, OnlyALostConnectionKeepsTheSeat) {
    struct Case {
        const char* Name;
        DisconnectCause Cause;
        float Grace;
        bool Waits;
    };
    const Case cases[] = {
        {"timeout", DisconnectCause::Timeout, 30.0f, true},
        {"transport error", DisconnectCause::None, 30.0f, true},
        {"the client disconnects", DisconnectCause::ClientRequest, 30.0f, false},
        {"bad data", DisconnectCause::BadData, 30.0f, false},
        {"server shutdown", DisconnectCause::ServerShutdown, 30.0f, false},
        {"timeout with no grace", DisconnectCause::Timeout, 0.0f, false},
    };
    for (const Case& c : cases) {
        RoomServiceLimits limits;
        limits.RejoinGraceSeconds = c.Grace;
        // The grace is fixed when the service is built, so each case needs a harness of its own;
        // the room made by SetUp plays no part.
        RoomServiceHarness t(limits);
        t.Create(1, "r");
        t.Join(2, "r");
        t.out.Clear();
        t.service.OnDisconnected(2, c.Cause);
        // Peer 1 gets exactly one of the two notices: inactive if the seat waits, left if it does
        // not.
        EXPECT_EQ(t.out.To<PlayerActivity>(1).size(), c.Waits ? 1u : 0u) << c.Name;
        EXPECT_EQ(t.out.To<PlayerLeft>(1).size(), c.Waits ? 0u : 1u) << c.Name;
    }
}

TEST_F(RoomServiceRejoinTest, AKickGivesUpAWaitingSeat) {
    service.OnDisconnected(2, DisconnectCause::Timeout);
    // The target is named by actor number, so a kick works although no connection is there to
    // close. The seat goes at once instead of waiting out its grace.
    Send(1, CloseConnection{2});
    EXPECT_EQ(Codes(1), std::vector<ErrorCode>{ErrorCode::Ok});
    EXPECT_EQ(out.To<PlayerLeft>(1).size(), 1u);
    EXPECT_EQ(service.FindRoom("r")->Members().size(), 1u);
}

TEST_F(RoomServiceRejoinTest, BadRejoinsAreRefusedAndChangeNothing) {
    struct Case {
        const char* Name;
        // Brings the room to the case's state and returns the secret peer 9 sends.
        std::function<std::string(RejoinHarness&)> Setup;
        std::string Room;
        ErrorCode Code;
    };
    // Loses actor 2's connection and returns the secret that would still be good for its seat;
    // most cases then spoil one thing.
    auto lost = [](RejoinHarness& t) {
        std::string secret = t.SecretOf(2);
        t.service.OnDisconnected(2, DisconnectCause::Timeout);
        return secret;
    };
    const Case cases[] = {
        {"wrong secret",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             // Swaps the first character for another valid digit, so the secret keeps its length
             // and form and only its value is wrong.
             secret[0] = secret[0] == '0' ? '1' : '0';
             return secret;
         },
         "r", ErrorCode::SecretRefused},
        {"the secret in capitals",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             std::transform(secret.begin(), secret.end(), secret.begin(),
                            [](char c) { return static_cast<char>(std::toupper(c)); });
             // Capitals change nothing in a secret made only of digits, which would then be
             // accepted. The added character makes that rare one wrong as well.
             return secret == t.SecretOf(2) ? secret + "0" : secret;  // all decimal: no capitals
         },
         "r", ErrorCode::SecretRefused},
        {"a letter past f that a four-bit decoder reads as the digit it replaces",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             const int digit = secret[0] <= '9' ? secret[0] - '0' : secret[0] - 'a' + 10;
             // The letter lies 16 places above the digit it replaces. For 'c', digit 12, it is
             // 's'; a decoder computing 's' - 'a' + 10 gets 28, whose low four bits are 12 again.
             // Letters from g to v must be refused, not folded back.
             secret[0] = static_cast<char>('a' + 6 + digit);
             return secret;
         },
         "r", ErrorCode::SecretRefused},
        {"empty secret",
         [&](RejoinHarness& t) {
             lost(t);
             return std::string();
         },
         "r", ErrorCode::SecretRefused},
        {"another room", lost, "s", ErrorCode::SecretRefused},
        {"used already",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             t.Rejoin(8, secret);
             // Peer 8 goes away again so that the seat is free. The first secret then fails
             // because it was used, not because someone sits there.
             t.service.OnDisconnected(8, DisconnectCause::Timeout);
             return secret;
         },
         "r", ErrorCode::SecretRefused},
        {"expired",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             // 31 seconds is past the grace. Room "r" itself lives on, since actor 1 is still in
             // it.
             t.service.Tick(31.0f);
             return secret;
         },
         "r", ErrorCode::SecretRefused},
        {"seat still connected", [](RejoinHarness& t) { return t.SecretOf(2); }, "r",
         ErrorCode::ActorActive},
        {"rejoined already",
         [&](RejoinHarness& t) {
             std::string secret = lost(t);
             t.Rejoin(8, secret);
             // This is the new, valid secret from peer 8's rejoin. It is refused only because peer
             // 8 still holds the seat.
             return t.SecretOf(8);
         },
         "r", ErrorCode::ActorActive},
    };
    for (const Case& c : cases) {
        RejoinHarness t;
        t.Start();
        // Room "s" must exist, so that the "another room" case fails on the secret and not on a
        // missing room.
        t.Create(3, "s");
        const std::string secret = c.Setup(t);
        // Taken after Setup, which itself changes the seats, so only the refused rejoin lies
        // between the two snapshots.
        const auto before = Seats(*t.service.FindRoom("r"));
        t.out.Clear();
        t.Rejoin(9, secret, c.Room);

        EXPECT_EQ(t.Codes(9), std::vector<ErrorCode>{c.Code}) << c.Name;
        EXPECT_TRUE(t.out.To<JoinedRoom>(9).empty()) << c.Name;
        // The members hear nothing of a refused attempt.
        EXPECT_EQ(t.out.CountTo(1), 0u) << c.Name;
        EXPECT_EQ(Seats(*t.service.FindRoom("r")), before) << c.Name;
    }
}
