/*
 * Checks what the room service does with requests it must not carry out: which error code or
 * disconnect cause the sender gets, and that nobody else is affected. Messages go straight into
 * the service without a network, and a recording output keeps what it sends and which peers it
 * closes. All tests but one walk a table of cases and build a fresh harness for each, so no case
 * sees the rooms or messages of another. Both the answers and the stored room state are then
 * compared.
 */
#include <functional>

#include "tests/net/service/RoomServiceFixture.h"

using namespace protocol;

namespace {

// One refused operation: the situation, the request from peer 2, and the code it gets.
struct ErrorCase {
    const char* Name;
    // Has to leave peer 2 connected and greeted, since the request is sent as peer 2.
    std::function<void(RoomServiceHarness&)> Setup;
    Message Request;
    ErrorCode Code;
};

}  // namespace

using RoomServiceErrorsTest = RoomServiceTest;

TEST_F(RoomServiceErrorsTest, EveryRefusalHasItsCode) {
    auto inRoom = [](RoomServiceHarness& t) {
        t.Create(1, "r");
        t.Join(2, "r");
    };
    auto connected = [](RoomServiceHarness& t) {
        t.Create(1, "r");
        t.Connect(2);
    };
    auto closed = [](RoomServiceHarness& t) {
        t.Create(1, "r");
        t.Send(1, SetRoomFlags{false, std::nullopt});
        t.Connect(2);
    };
    // In the random create case "r" is closed, so no room can be joined at random and the request
    // falls back to creating one, which then fails because its name "r" is in use.
    const ErrorCase cases[] = {
        {"name taken", connected, CreateRoom{"r", {}}, ErrorCode::GameIdAlreadyExists},
        {"random create, name taken", closed, JoinRandomRoom{true, MakeOptions(4, false), "r"},
         ErrorCode::GameIdAlreadyExists},
        {"no such room", connected, JoinRoom{"x"}, ErrorCode::GameDoesNotExist},
        {"room full",
         [](RoomServiceHarness& t) {
             t.Create(1, "r", MakeOptions(1));
             t.Connect(2);
         },
         JoinRoom{"r"}, ErrorCode::GameFull},
        {"room closed", closed, JoinRoom{"r"}, ErrorCode::GameClosed},
        {"no random match",
         [](RoomServiceHarness& t) {
             // Open but not visible, which is enough to keep it out of random matching.
             t.Create(1, "r", MakeOptions(4, false));
             t.Connect(2);
         },
         JoinRandomRoom{}, ErrorCode::NoRandomMatchFound},
        {"leave outside a room", connected, LeaveRoom{}, ErrorCode::InvalidOperation},
        {"create inside a room", inRoom, CreateRoom{"s", {}}, ErrorCode::InvalidOperation},
        {"rpc outside a room", connected, SendRpc{}, ErrorCode::InvalidOperation},
        {"too many players", connected, CreateRoom{"s", MakeOptions(17)},
         ErrorCode::InvalidArguments},
        {"room name too long", connected, CreateRoom{std::string(65, 'n'), {}},
         ErrorCode::InvalidArguments},
        {"player not in room", inRoom, SetPlayerProperties{5, Hashtable{{"skin", 1}}},
         ErrorCode::InvalidArguments},
        {"empty scene name",
         [](RoomServiceHarness& t) {
             // Peer 2 creates the room itself and is its master, so the refusal comes from the
             // scene name and not from a missing right.
             t.Connect(2);
             t.Send(2, CreateRoom{"r", {}});
         },
         LoadScene{""}, ErrorCode::InvalidArguments},
        {"scene load by non-master", inRoom, LoadScene{"ResultScene"}, ErrorCode::NotMaster},
        {"flags by non-master", inRoom, SetRoomFlags{false, false}, ErrorCode::NotMaster},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomServiceHarness t;
        c.Setup(t);
        // Drops the messages that the setup caused, so the counts below cover the request alone.
        t.out.Clear();
        t.Send(2, c.Request);
        const auto results = t.out.To<OperationResult>(2);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Code, c.Code);
        // The answer names the refused operation by its index in the message variant.
        EXPECT_EQ(results[0].Operation, c.Request.index());
        EXPECT_FALSE(results[0].Message.empty());
        EXPECT_EQ(t.out.SentMessages.size(), 1u) << "a refused operation changes nothing";
    }
}

TEST_F(RoomServiceErrorsTest, PropertiesPastTheLimitsAreRefusedWhole) {
    Create(1, "r");
    Join(2, "r");
    out.Clear();
    Hashtable many;
    // The bound is inclusive: k0 to k64 are 65 entries.
    for (int i = 0; i <= 64; ++i) {
        many.Set("k" + std::to_string(i), i);
    }
    Send(1, SetRoomProperties{many});
    // The string of 40960 bytes is well below the message limit, so it is the property limit that
    // refuses it.
    Send(2, SetPlayerProperties{2, Hashtable{{"big", std::string(40 * 1024, 'x')}}});
    EXPECT_EQ(Codes(1), std::vector<ErrorCode>{ErrorCode::InvalidArguments});
    EXPECT_EQ(Codes(2), std::vector<ErrorCode>{ErrorCode::InvalidArguments});
    EXPECT_TRUE(out.To<RoomPropertiesChanged>(1).empty());
    EXPECT_TRUE(out.To<PlayerPropertiesChanged>(1).empty());
    EXPECT_TRUE(service.FindRoom("r")->Options().CustomProperties.Empty());
}

// A roster entry (custom type 79) whose payload breaks its layout is refused wherever it would
// be stored, with BadData; nothing is applied and nobody else hears of it.
TEST_F(RoomServiceErrorsTest, MalformedRosterRecordsAreRefusedWhereStored) {
    auto record = [](std::vector<uint8_t> payload) {
        return Value(CustomValue{79, nullptr, typeid(void),
                                 std::make_shared<const std::vector<uint8_t>>(std::move(payload))});
    };
    // The bot of seat 3: 03 00, "Bot #3" with its length, skin 0, bot 1.
    const std::vector<uint8_t> bot = {3, 0, 6, 'B', 'o', 't', ' ', '#', '3', 0, 0, 1, 0};
    struct Case {
        const char* Name;
        std::vector<uint8_t> Payload;
        bool Accepted;
    };
    // A record is the seat in two bytes, the nickname's length and text, then four more bytes. The
    // nickname past the end announces 9 bytes where 7 are left; 0x80 0x00 spells a length of 0 in
    // two bytes instead of one; 0xC3 opens a two-byte UTF-8 character that 0x28 cannot finish; the
    // last case is a complete record of 7 bytes with an eighth behind it.
    const Case cases[] = {
        {"the bot of seat 3", bot, true},
        {"an empty nickname", {1, 0, 0, 0, 0, 0, 0}, true},
        {"empty", {}, false},
        {"cut in the seat", {3}, false},
        {"cut in the flags", {3, 0, 0, 0, 0, 1}, false},
        {"a nickname past the end", {3, 0, 9, 'B', 'o', 't', 0, 0, 1, 0}, false},
        {"a length not in its shortest form", {3, 0, 0x80, 0x00, 0, 0, 1, 0}, false},
        {"a nickname that is not UTF-8", {3, 0, 2, 0xC3, 0x28, 0, 0, 1, 0}, false},
        {"a byte after the record", {3, 0, 0, 0, 0, 1, 0, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomServiceHarness t;
        t.Create(1, "r");
        t.Join(2, "r");
        t.out.Clear();
        const Value entry = record(c.Payload);
        // The entry sits inside an array here and in the instantiation, so the check has to look
        // into nested values.
        t.Send(1, SetRoomProperties{Hashtable{{"players-list", ValueArray{entry}}}});
        // The harmless entry "a" shares the table with the record: if the record is refused, "a"
        // must not be stored either. Actor 0 means the sender.
        t.Send(2, SetPlayerProperties{0, Hashtable{{"a", int32_t{1}}, {"entry", entry}}});
        t.Send(2, Instantiate{Instantiation{0, "Probe", {}, {}, {2001}, ValueArray{entry}}});
        RoomOptions options;
        options.CustomProperties = Hashtable{{"entry", entry}};
        t.Connect(3);
        t.Send(3, CreateRoom{"s", options});
        // Peer 2 sends two requests with the record, hence two refusals.
        const std::vector<ErrorCode> refused(2, ErrorCode::BadData);
        EXPECT_EQ(t.Codes(1), c.Accepted ? std::vector<ErrorCode>{}
                                         : std::vector<ErrorCode>{ErrorCode::BadData});
        EXPECT_EQ(t.Codes(2), c.Accepted ? std::vector<ErrorCode>{} : refused);
        EXPECT_EQ(t.Codes(3), c.Accepted ? std::vector<ErrorCode>{}
                                         : std::vector<ErrorCode>{ErrorCode::BadData});
        const Room& room = *t.service.FindRoom("r");
        EXPECT_EQ(room.Options().CustomProperties.Contains("players-list"), c.Accepted);
        EXPECT_EQ(room.Members()[1].Properties().Contains("a"), c.Accepted);
        EXPECT_EQ(room.Objects().size(), c.Accepted ? 1u : 0u);
        EXPECT_EQ(t.service.FindRoom("s") != nullptr, c.Accepted);
    }
}

TEST_F(RoomServiceErrorsTest, BadHandshakesAndServerKindsDropOnlyThatPeer) {
    struct Case {
        const char* Name;
        std::vector<Message> Sent;
        DisconnectCause Cause;
    };
    // The first case sends a version one above the server's. The last one sends PlayerLeft from a
    // peer already in the room, which must cost that peer its connection and leave player 1 in
    // place.
    const Case cases[] = {
        {"old protocol",
         {Hello{static_cast<uint16_t>(Version + 1), "u", "n", "1"}},
         DisconnectCause::ProtocolMismatch},
        {"no hello", {JoinLobby{}}, DisconnectCause::BadData},
        {"server kind", {Hello{}, Welcome{}}, DisconnectCause::BadData},
        {"server kind in a room",
         {Hello{}, JoinRoom{"r"}, PlayerLeft{1}},
         DisconnectCause::BadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoomServiceHarness t;
        t.Create(1, "r");
        t.out.Clear();
        // Not the harness's Connect, which would send a valid Hello first.
        t.service.OnConnected(5);
        for (const Message& message : c.Sent) {
            t.Send(5, message);
        }
        EXPECT_EQ(t.out.Closed, (std::vector<std::pair<PeerId, DisconnectCause>>{{5, c.Cause}}));
        // The peer is told the cause in a message as well as being closed with it.
        EXPECT_EQ(t.out.To<Disconnecting>(5).at(0).Cause, static_cast<uint8_t>(c.Cause));
        EXPECT_EQ(t.service.PeerCount(), 1u);
        EXPECT_EQ(t.service.FindRoom("r")->Members().size(), 1u);
    }
}

TEST_F(RoomServiceErrorsTest, PropertyChangesWhoseNoticeWouldPassTheMessageLimitAreRefused) {
    struct Case {
        bool Player;
        size_t RequestBytes;
        bool Accepted;  // the notice carries 4 bytes more: the sender
    };
    // The notice may be exactly MaxMessageBytes long: a request of 4 bytes less just fits, one of
    // 3 bytes less would give a notice one byte too long, and a request of full size would give
    // one that is 4 too long.
    const Case cases[] = {{false, MaxMessageBytes - 4, true}, {false, MaxMessageBytes - 3, false},
                          {false, MaxMessageBytes, false},    {true, MaxMessageBytes - 4, true},
                          {true, MaxMessageBytes - 3, false}, {true, MaxMessageBytes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.Player ? "player " : "room ") << c.RequestBytes);
        RoomServiceHarness t;
        t.Create(1, "r");
        t.Join(2, "r");
        const Hashtable entries = NullEntries(c.Player, c.RequestBytes);
        const Message request = c.Player ? Message(SetPlayerProperties{2, entries})
                                         : Message(SetRoomProperties{entries});
        // The cases hinge on single bytes, so the size of the built request is checked first.
        ASSERT_EQ(Encode(request).size(), c.RequestBytes);
        // Stores a value under the first key beforehand. The request sets that key to null, which
        // removes it, so its absence afterwards shows that the change was applied.
        const Hashtable keptValue{{entries.begin()->first, 1}};
        // The master writes the room's table, member 2 its own.
        const PeerId writer = c.Player ? 2 : 1;
        t.Send(writer, c.Player ? Message(SetPlayerProperties{2, keptValue})
                                : Message(SetRoomProperties{keptValue}));
        t.out.Clear();

        t.Send(writer, request);
        const Room& room = *t.service.FindRoom("r");
        const Hashtable& table =
            c.Player ? room.Members()[1].Properties() : room.Options().CustomProperties;
        EXPECT_EQ(table.Contains(entries.begin()->first), !c.Accepted);
        if (c.Accepted) {
            EXPECT_TRUE(t.Codes(writer).empty());
            for (const auto& sent : t.out.SentMessages) {
                EXPECT_EQ(Encode(sent.Message).size(), MaxMessageBytes);
            }
            // One notice for each of the two members, the writer included.
            EXPECT_EQ(t.out.SentMessages.size(), 2u);
        } else {
            EXPECT_EQ(t.Codes(writer), std::vector<ErrorCode>{ErrorCode::InvalidArguments});
            EXPECT_EQ(t.out.SentMessages.size(), 1u) << "only the answer goes out";
        }
    }
}

TEST_F(RoomServiceErrorsTest, OnlyThePlayerAndTheMasterWriteAPlayersProperties) {
    struct Case {
        PeerId Writer;
        int32_t Actor;
        bool Accepted;
    };
    const Case cases[] = {
        {2, 2, true},  {2, 0, true},  // the player itself, by number or as actor 0
        {1, 2, true},  {1, 3, true},  // the master
        {2, 3, false}, {3, 2, false}, {3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "peer " << c.Writer << " writes actor " << c.Actor);
        RoomServiceHarness t;
        t.ThreeInRoom();
        t.Send(c.Writer, SetPlayerProperties{c.Actor, Hashtable{{"skin", 4}}});
        // Peers and actors have the same numbers here, so actor 0 resolves to the writer's own
        // number: peer 2 writing actor 0 changes actor 2.
        const int32_t target = c.Actor == 0 ? static_cast<int32_t>(c.Writer) : c.Actor;
        const Room& room = *t.service.FindRoom("r");
        // Members are in join order, so actor 2 is at index 1.
        EXPECT_EQ(room.Members()[static_cast<size_t>(target - 1)].Properties().Contains("skin"),
                  c.Accepted);
        if (c.Accepted) {
            EXPECT_TRUE(t.Codes(c.Writer).empty());
            EXPECT_EQ(t.out.To<PlayerPropertiesChanged>(3).size(), 1u);
        } else {
            EXPECT_EQ(t.Codes(c.Writer), std::vector<ErrorCode>{ErrorCode::NotMaster});
            EXPECT_EQ(t.out.SentMessages.size(), 1u) << "only the answer goes out";
        }
    }
}
