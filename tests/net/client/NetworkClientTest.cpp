/*
 * Tests a NetworkClient inside one App by playing the server's part by hand. A test queues
 * protocol messages on the scripted transport, and nothing queued takes effect until Step runs a
 * frame. Results are then read from three places: the messages the client sent, the callbacks
 * noted by the scene's recorder, and the calls noted by the probe components. Most tests begin
 * with Join, which itself goes through Connect, so a test that joins again must be disconnected
 * first. Queued messages are handled in order, and many tests rely on this by pushing several
 * before a single Step.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/net/client/NetworkBodySync.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "tests/net/client/NetworkTestComponents.h"
#include "tests/net/client/ScriptedTransport.h"
#include "tests/support/LogCapture.h"

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

// One app with a client over a scripted transport. Every scene has a listener and a board
// (scene view id 7) that receives remote calls; template "probe" is an instance with two
// identities, the root's and a child's.
class NetworkClientTest : public ::testing::Test {
protected:
    // The raw transport pointer has to be taken before ownership moves into the client. Both
    // sources must be set before scene "A" is loaded, because loading it runs the scene source
    // that creates the listener and the board.
    void SetUp() override {
        auto transport = std::make_unique<ScriptedTransport>();
        _transport = transport.get();
        _client = &NetworkClient::Install(_app, std::move(transport));
        // Runs for each scene loaded, so scene "B" gets a listener and board of its own. The
        // board's name carries the scene name, while its view id stays 7 in both.
        _app.SetSceneSource([](App&, const std::string& name, Scene& scene) {
            scene.CreateObject("Listener").AddComponent<NoticeRecorder>();
            GameObject& board = scene.CreateObject("Board " + name);
            board.AddComponent<NetworkIdentity>().SetSceneViewId(7);
            board.AddComponent<RpcProbe>();
            // A second receiver on the same object, so that a call named "Setup" can be told apart
            // by its argument types.
            board.AddComponent<RpcNameProbe>();
            return true;
        });
        // Returning null marks a template name as unknown, which the test that instantiates
        // "missing" depends on.
        _app.SetTemplateSource([](App&, const std::string& name, Scene& scene) -> GameObject* {
            if (name == "mover") {
                GameObject& mover = scene.CreateObject("Mover");
                mover.AddComponent<NetworkIdentity>();
                mover.AddComponent<NetworkBodySync>();
                return &mover;
            }
            if (name != "probe") {
                return nullptr;
            }
            GameObject& root = scene.CreateObject("Probe");
            root.AddComponent<NetworkIdentity>();
            root.AddComponent<RpcProbe>();
            // Parented to the root so that one instance carries two identities and therefore needs
            // two view ids, for example 2001 for the root and 2002 for this part.
            GameObject& child = scene.CreateObject("Part", &root.GetTransform());
            child.AddComponent<NetworkIdentity>();
            return &root;
        });
        _app.LoadSceneNow("A");
    }

    // One frame of 1/60 s, so 60 calls make one second of app time. Tests of timeouts and send
    // rates count on this.
    void Step() { _app.Step(1.0f / 60.0f); }
    // Looked up on each use rather than stored, because a scene load replaces the listener.
    // Board() does the same through the current scene's name.
    NoticeRecorder& Recorder() { return *_app.GetScene().FindObjectOfType<NoticeRecorder>(); }
    RpcProbe& Board() {
        return *_app.GetScene().Find("Board " + _app.GetScene().Name())->GetComponent<RpcProbe>();
    }

    // The client becomes ready only after the transport reports the connection and the Welcome is
    // handled, both in the one Step. A failed ASSERT here leaves this helper but not the test that
    // called it.
    void Connect() {
        ASSERT_TRUE(_client->Connect("server", 1));
        _transport->PushConnected();
        _transport->Push(protocol::Welcome{});
        Step();
        ASSERT_TRUE(_client->IsConnectedAndReady());
    }

    // Joins room "1234" of `options` as `local`, with `master` as its master and members 1..3.
    void Join(int local, int master, protocol::RoomOptions options = {}) {
        // The client has to be ready before it can ask for a room. It is in the room only after
        // the JoinedRoom reply is handled by Step, not when JoinRoom returns true.
        Connect();
        ASSERT_TRUE(_client->JoinRoom("1234"));
        protocol::JoinedRoom joined;
        joined.Name = "1234";
        joined.Options = std::move(options);
        joined.LocalActor = local;
        joined.MasterActor = master;
        // The members are actors 1 to 3 whoever is local, so `local` and `master` should lie in
        // that range. Actor 2 is named "p2" and starts without properties.
        for (int actor = 1; actor <= 3; ++actor) {
            joined.Players.push_back({actor, "", "p" + std::to_string(actor), {}});
        }
        _transport->Push(joined);
        Step();
        ASSERT_TRUE(_client->InRoom());
    }

    // Builds the event as the server would relay it. The sender defaults to actor 2, which is a
    // remote member when the local actor is 1.
    protocol::RpcEvent Call(int viewId, std::string method, ValueArray args, int sender = 2) {
        return protocol::RpcEvent{sender, viewId, std::move(method), std::move(args)};
    }

    App _app{App::Options{"client", 1}};
    // Not owned: it points into the transport handed to the client in SetUp and is valid only as
    // long as the client keeps that transport.
    ScriptedTransport* _transport = nullptr;
    NetworkClient* _client = nullptr;
};

TEST_F(NetworkClientTest, OwnRoomWriteAppliesAtOnceAndIsNotifiedWhenItComesBack) {
    Join(1, 1);
    NetworkRoom& room = *_client->CurrentRoom();

    ASSERT_TRUE(room.SetCustomProperties({{"score", int32_t{5}}}));
    EXPECT_EQ(*room.CustomProperties().Find("score"), Value(int32_t{5}));
    // The local table already holds 5 here, but listeners hear of it only when the server sends
    // the change back with the local actor as its sender.
    EXPECT_FALSE(Recorder().Has("room-props score=5"));
    ASSERT_EQ(_transport->SentOf<protocol::SetRoomProperties>().size(), 1u);

    _transport->Push(protocol::RoomPropertiesChanged{1, {{"score", int32_t{5}}}});
    Step();
    EXPECT_TRUE(Recorder().Has("room-props score=5"));
}

// Changes the room made before an own write do not replace it; a refused write stops holding.
TEST_F(NetworkClientTest, PendingOwnWritesHoldTheirKeysUntilAnsweredOrRefused) {
    protocol::RoomOptions options;
    // Both keys are open to members. Without this the changes from actor 2 below would be ignored
    // by the write rules and would prove nothing about pending writes.
    options.MemberRoomKeys = {{"score", "", 0}, {"free", "", 0}};
    Join(1, 1, options);
    NetworkRoom& room = *_client->CurrentRoom();
    // Reads the table afresh on each call. It dereferences the result of Find, so "score" must be
    // present.
    const auto score = [&] { return *room.CustomProperties().Find("score"); };
    room.SetCustomProperties({{"score", int32_t{1}}});
    room.SetCustomProperties({{"score", int32_t{2}}, {"other", int32_t{1}}});
    // Answers the first write while the second is still pending. Taking its 1 would briefly undo
    // the local 2, so the held key keeps its value.
    _transport->Push(protocol::RoomPropertiesChanged{1, {{"score", int32_t{1}}}});
    // Actor 2's 9 reached the room before the pending write of 2, which will replace it there.
    // "score" therefore stays 2 locally, while "free" has no pending write and is applied. The
    // recorder still reports the 9.
    _transport->Push(protocol::RoomPropertiesChanged{2, {{"score", int32_t{9}}, {"free", true}}});
    Step();
    EXPECT_EQ(score(), Value(int32_t{2}));
    EXPECT_TRUE(room.CustomProperties().Contains("free"));
    EXPECT_TRUE(Recorder().Has("room-props score=9"));

    room.SetCustomProperties({{"score", int32_t{3}}});
    // Answers the second write, leaving only the write of 3 pending.
    _transport->Push(
        protocol::RoomPropertiesChanged{1, {{"score", int32_t{2}}, {"other", int32_t{1}}}});
    // Refuses the write of 3. If that write went on holding "score", the 7 that follows would be
    // ignored and the local copy would differ from the room for good.
    _transport->Push(protocol::OperationResult{protocol::KindOf<protocol::SetRoomProperties>(),
                                               ErrorCode::InvalidArguments, "too large"});
    _transport->Push(protocol::RoomPropertiesChanged{2, {{"score", int32_t{7}}}});
    Step();
    EXPECT_EQ(score(), Value(int32_t{7}));
}

// The copy of the room applies only what the room's write rules allow its sender, as the
// service does: the master everything, a member the open keys (a seat's key only from the
// member in that seat) and its own player keys but those only the master writes.
TEST_F(NetworkClientTest, ChangesThatTheWriteRulesForbidTheirSenderAreIgnored) {
    protocol::RoomOptions options;
    // "score-2" may be written by a member whose "seat" property equals 2, and "open" by any
    // member. "seat" itself is reserved for the master, or a member could give itself another's
    // seat.
    options.MemberRoomKeys = {{"open", "", 0}, {"score-2", "seat", 2}};
    options.MasterPlayerKeys = {"seat"};
    Join(3, 1, options);
    // The master puts actor 2 in seat 2. No Step follows at once: the first Step of the loop below
    // handles this ahead of the first case.
    _transport->Push(protocol::PlayerPropertiesChanged{1, 2, {{"seat", int32_t{2}}}});
    NetworkRoom& room = *_client->CurrentRoom();
    struct Case {
        const char* Name;
        protocol::Message Notice;
        const Hashtable* Table;
        const char* Key;
        Value Expected;  // null: absent
    };
    // The cases keep pointers to these tables and look up their keys after each Step, so they see
    // the state as it is then.
    const Hashtable& roomTable = room.CustomProperties();
    const Hashtable& member = room.GetPlayer(2)->CustomProperties();
    // The order matters, since the cases share one room. Actor 2 sets "score-2" to 1, and the next
    // case expects that same 1 after actor 3's attempt to write 9.
    const Case cases[] = {
        {"master, any key", protocol::RoomPropertiesChanged{1, {{"closed", 1}}}, &roomTable,
         "closed", Value(1)},
        {"member, a closed key", protocol::RoomPropertiesChanged{2, {{"round", 3}}}, &roomTable,
         "round", Value()},
        {"member, an open key", protocol::RoomPropertiesChanged{2, {{"open", 1}}}, &roomTable,
         "open", Value(1)},
        {"member, its seat's key", protocol::RoomPropertiesChanged{2, {{"score-2", 1}}}, &roomTable,
         "score-2", Value(1)},
        {"member, a seat not its own", protocol::RoomPropertiesChanged{3, {{"score-2", 9}}},
         &roomTable, "score-2", Value(1)},
        {"member, its own master-only key",
         protocol::PlayerPropertiesChanged{2, 2, {{"seat", int32_t{1}}}}, &member, "seat",
         Value(int32_t{2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _transport->Push(c.Notice);
        Step();
        const Value* held = c.Table->Find(c.Key);
        EXPECT_EQ(held != nullptr ? *held : Value(), c.Expected);
    }
    // Its own writes that the service would refuse are not sent.
    EXPECT_FALSE(room.SetCustomProperties({{"round", 1}}));
    // The local actor is 3 and has no seat, so it fails the seat rule for "score-2". "round" is
    // not an open key, and "seat" is the master's even on the actor's own player.
    EXPECT_FALSE(room.SetCustomProperties({{"score-2", 5}}));
    EXPECT_FALSE(_client->LocalPlayer().SetCustomProperties({{"seat", int32_t{3}}}));
    EXPECT_TRUE(_transport->SentOf<protocol::SetRoomProperties>().empty());
    EXPECT_TRUE(_transport->SentOf<protocol::SetPlayerProperties>().empty());
}

// A record that this client cannot read costs only its own value: the join and the change
// notices that carry one are applied without it, with one error line for each value dropped.
TEST_F(NetworkClientTest, UnreadableRecordsAreDroppedAndTheRestKept) {
    struct Flag {
        uint8_t Bit = 0;
    };
    // Type code 9 must match the code used by `record` below. The reader accepts exactly one byte
    // holding 0 or 1 and returns null for anything else, which marks the record as unreadable.
    _client->Types().Register<Flag>(
        9,
        [](ByteWriter& stream, const Flag& flag) {
            stream.WriteU8(flag.Bit);
            return int16_t{1};
        },
        [](ByteReader& stream, int16_t length) {
            uint8_t bit = 0;
            return length == 1 && stream.ReadU8(bit) && bit <= 1 ? std::make_shared<Flag>(Flag{bit})
                                                                 : nullptr;
        });
    // Makes a value that has its raw bytes but no decoded object, so the client must run the
    // reader registered above to get a Flag.
    auto record = [](std::vector<uint8_t> payload) {
        return Value(CustomValue{9, nullptr, typeid(void),
                                 std::make_shared<const std::vector<uint8_t>>(std::move(payload))});
    };
    Connect();
    ASSERT_TRUE(_client->JoinRoom("1234"));
    protocol::JoinedRoom joined;
    joined.Name = "1234";
    joined.LocalActor = 2;
    joined.MasterActor = 1;
    // {1} reads as a Flag. {7} fails the range check, and {1, 1} fails the length check. One
    // unreadable element costs the whole "list" entry, not just that element.
    joined.Options.CustomProperties = {
        {"good", record({1})}, {"bad", record({7})}, {"list", ValueArray{record({1, 1})}}};
    // An empty payload has length 0 and is refused, while "skin" beside it is kept.
    joined.Players = {{1, "", "p1", {{"skin", int16_t{3}}, {"flag", record({})}}},
                      {2, "", "p2", {}}};
    _transport->Push(joined);
    _transport->Push(protocol::PlayerEntered{{3, "", "p3", {{"flag", record({2})}, {"n", 1}}}});
    // The 9 is unreadable, so "good" keeps the Flag from the join with Bit 1, and "m" from the
    // same notice is still applied.
    _transport->Push(protocol::RoomPropertiesChanged{1, {{"good", record({9})}, {"m", 1}}});
    // Actor 3 entered with an unreadable "flag". This readable one then sets it, so a dropped
    // value does not block later changes to its key.
    _transport->Push(protocol::PlayerPropertiesChanged{3, 3, {{"flag", record({0})}}});
    // Must exist before the Step, because the join and the three notices are all handled in it,
    // and their five dropped values give five error lines.
    LogCapture log;
    Step();
    ASSERT_TRUE(_client->InRoom());
    NetworkRoom& room = *_client->CurrentRoom();
    EXPECT_EQ(room.CustomProperties().Find("good")->CustomObject<Flag>()->Bit, 1);
    EXPECT_TRUE(room.CustomProperties().Contains("m"));
    EXPECT_FALSE(room.CustomProperties().Contains("bad"));
    EXPECT_FALSE(room.CustomProperties().Contains("list"));
    EXPECT_EQ(room.GetPlayer(1)->CustomProperties(), (Hashtable{{"skin", int16_t{3}}}));
    EXPECT_TRUE(room.GetPlayer(3)->CustomProperties().Contains("n"));
    EXPECT_EQ(room.GetPlayer(3)->CustomProperties().Find("flag")->CustomObject<Flag>()->Bit, 0);
    EXPECT_THAT(log.Errors(), ErrorsAre({"Dropped 'bad' of the room", "Dropped 'list' of the room",
                                         "Dropped 'flag' of actor 1", "Dropped 'flag' of actor 3",
                                         "Dropped 'good' of the room (from actor 1)"}));
}

TEST_F(NetworkClientTest, AMemberWhoIsNotMasterCannotWriteAnotherPlayersProperties) {
    // Actor 2 is local and actor 1 the master, so writing to actor 3 is neither an own write nor a
    // master's write.
    Join(2, 1);
    NetworkPlayer& other = *_client->CurrentRoom()->GetPlayer(3);
    other.SetCustomProperties({{"player-ready", true}});
    EXPECT_FALSE(other.CustomProperties().Contains("player-ready"));
    EXPECT_TRUE(_transport->SentOf<protocol::SetPlayerProperties>().empty());
}

TEST_F(NetworkClientTest, OwnPlayerWriteAppliesAtOnceAndNullRemovesTheKey) {
    Join(1, 1);
    NetworkPlayer& me = _client->LocalPlayer();
    me.SetCustomProperties({{"player-ready", true}});
    EXPECT_TRUE(me.CustomProperties().Contains("player-ready"));

    // A null value is a removal, not a stored null. It is sent like any other write, which makes
    // two messages in all.
    me.SetCustomProperties({{"player-ready", Value()}});
    EXPECT_FALSE(me.CustomProperties().Contains("player-ready"));
    EXPECT_EQ(_transport->SentOf<protocol::SetPlayerProperties>().size(), 2u);
}

TEST_F(NetworkClientTest, ReceivedCallsReachTheReceiverOfTheirArgumentTypes) {
    Join(1, 1);
    GameObject& board = *_app.GetScene().Find("Board A");
    _transport->Push(Call(7, "Setup", {int32_t{3}}));
    // Same method name as the call before but with a string and an int, so it goes to RpcNameProbe
    // and leaves no trace in RpcProbe.
    _transport->Push(Call(7, "Setup", {"Ann", int32_t{2}}));
    _transport->Push(Call(7, "Ping", {}, 3));
    Step();
    EXPECT_EQ(board.GetComponent<RpcProbe>()->Calls,
              (std::vector<std::string>{"Setup 3", "Ping from 3"}));
    EXPECT_EQ(board.GetComponent<RpcNameProbe>()->Calls, std::vector<std::string>{"Setup Ann 2"});

    // Three messages that cannot be delivered: no "Setup" takes a float, no receiver has
    // "Missing", and the first raw byte, 0xFF, is read as message kind 255. Each costs one error
    // line, and the messages after it are still handled.
    LogCapture log;
    _transport->Push(Call(7, "Setup", {1.5f}));
    _transport->Push(Call(7, "Missing", {}));
    _transport->PushBytes({0xFF, 0x01});
    Step();
    EXPECT_THAT(log.Errors(), UnorderedElementsAre(
                                  HasSubstr("Remote call \"Setup\" (float) on \"Board A\" (view id "
                                            "7) has no receiver"),
                                  HasSubstr("Remote call \"Missing\" () on \"Board A\" (view id 7) "
                                            "has no receiver"),
                                  HasSubstr("does not decode (unknown message kind 255)")));
    EXPECT_EQ(board.GetComponent<RpcProbe>()->Calls.size(), 2u);
}

TEST_F(NetworkClientTest, TargetsDecideWhatRunsHereAndWhatIsSent) {
    struct Case {
        RpcTarget Target;
        int Local;
        bool RunsHere;
        std::optional<RpcTarget> Sent;
    };
    // The master is actor 1 throughout. All runs the call here and sends it as Others, so the
    // local client does not get it a second time. When the target turns out to be this client,
    // nothing is sent.
    const Case cases[] = {
        {RpcTarget::All, 2, true, RpcTarget::Others},
        {RpcTarget::Others, 2, false, RpcTarget::Others},
        {RpcTarget::MasterClient, 1, true, std::nullopt},
        {RpcTarget::MasterClient, 2, false, RpcTarget::MasterClient},
        {RpcTarget::Player, 2, true, std::nullopt},  // the player is the local one
        {RpcTarget::Player, 1, false, RpcTarget::Player},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: the target's value times ten plus
        // the local actor.
        SCOPED_TRACE(static_cast<int>(c.Target) * 10 + c.Local);
        // Ends the previous case's session so that Join can connect again. The sent list is
        // cleared after the Step, so only this case's messages are counted.
        _client->Disconnect();
        Step();
        _transport->Sent.clear();
        Join(c.Local, 1);
        NetworkIdentity& identity =
            *_app.GetScene().Find("Board A")->GetComponent<NetworkIdentity>();
        // The Player target goes through the overload that takes a player. That player is actor 2
        // in both cases, so only the local actor decides whether the call stays here.
        if (c.Target == RpcTarget::Player) {
            identity.RPC("Ping", *_client->CurrentRoom()->GetPlayer(2));
        } else {
            identity.RPC("Ping", c.Target);
        }
        EXPECT_EQ(Board().Calls.size(), c.RunsHere ? 1u : 0u);
        auto sent = _transport->SentOf<protocol::SendRpc>();
        ASSERT_EQ(sent.size(), c.Sent ? 1u : 0u);
        if (c.Sent) {
            EXPECT_EQ(sent[0].Target, *c.Sent);
            EXPECT_EQ(sent[0].ViewId, 7);
        }
        // No case loads a new scene, so the same board serves them all and its calls would add up.
        Board().Calls.clear();
    }
}

TEST_F(NetworkClientTest, CallsForObjectsNotCreatedYetWaitForThem) {
    Join(1, 1);
    // No object has view id 2001 yet. The call is kept over both Steps instead of being reported
    // as having no receiver.
    _transport->Push(Call(2001, "Setup", {int32_t{4}}));
    Step();
    Step();
    EXPECT_EQ(_app.GetScene().FindObjectOfType<RpcProbe>(), &Board());  // no instance yet

    // Owned by actor 2, with one view id for each identity in the template: 2001 for the root and
    // 2002 for its child.
    protocol::Instantiation object{2, "probe", {1, 2, 0}, Quaternion::Identity(), {2001, 2002}, {}};
    _transport->Push(protocol::Instantiated{object});
    _transport->Push(Call(2001, "Setup", {int32_t{5}}));
    Step();
    GameObject* instance = _app.GetScene().Find("Probe");
    ASSERT_NE(instance, nullptr);
    // The waiting call runs before the one that came after the object, so the order of sending is
    // kept.
    EXPECT_EQ(instance->GetComponent<RpcProbe>()->Calls,
              (std::vector<std::string>{"Setup 4", "Setup 5"}));
    EXPECT_FALSE(instance->GetComponent<NetworkIdentity>()->IsMine());
    EXPECT_EQ(instance->GetComponent<NetworkIdentity>()->OwnerActor(), 2);
}

TEST_F(NetworkClientTest, WaitingCallsAreDroppedAfterTheirTime) {
    Join(1, 1);
    _transport->Push(Call(3001, "Ping", {}));
    Step();
    LogCapture log;
    // 360 frames of 1/60 s make 6 s, which is past the 5 s a call may wait.
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
    }
    EXPECT_THAT(log.Errors(), ErrorsAre({"Dropped remote call \"Ping\" for view id 3001: no "
                                         "such object appeared within 5 s"}));
    // The object appears too late. The dropped call must not run on it, so its probe stays empty.
    _transport->Push(protocol::Instantiated{{3, "probe", {}, {}, {3001, 3002}, {}}});
    Step();
    EXPECT_TRUE(_app.GetScene().Find("Probe")->GetComponent<RpcProbe>()->Calls.empty());
}

TEST_F(NetworkClientTest, MessagesArrivingWhileTheSceneLoadsWaitForTheNewScene) {
    // Needed for the client to follow the SceneLoad message.
    _client->Settings().AutomaticallySyncScene = true;
    Join(2, 1);
    _transport->Push(protocol::SceneLoad{"B"});
    // Scene "A" also has a board with view id 7. If this call were handled before the load, it
    // would reach the old board and be lost with it.
    _transport->Push(Call(7, "Mark", {"after-load"}));
    Step();
    ASSERT_EQ(_app.GetScene().Name(), "B");
    EXPECT_TRUE(Board().Calls.empty()) << "held during the frame of the load";
    Step();
    EXPECT_EQ(Board().Calls, std::vector<std::string>{"Mark after-load"});
}

TEST_F(NetworkClientTest, InstantiateGivesEachIdentityAViewIdOfTheLocalActor) {
    Join(2, 1);
    GameObject* first =
        _client->Instantiate("probe", {0, 0, 0}, Quaternion::FromZ(90), {int32_t{9}});
    GameObject* second = _client->Instantiate("probe", {0, 0, 0}, Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto sent = _transport->SentOf<protocol::Instantiate>();
    ASSERT_EQ(sent.size(), 2u);
    // The ids start at the actor number times 1000 plus one, and the second instance carries on
    // from there with 2003 and 2004. Numbering by actor keeps ids made on different clients apart.
    EXPECT_EQ(sent[0].Object.ViewIds, (std::vector<int32_t>{2001, 2002}));
    EXPECT_EQ(sent[1].Object.ViewIds, (std::vector<int32_t>{2003, 2004}));
    NetworkIdentity& root = *first->GetComponent<NetworkIdentity>();
    EXPECT_TRUE(root.IsMine());
    EXPECT_EQ(root.InstantiationData(), ValueArray{int32_t{9}});
    EXPECT_NEAR(first->GetTransform().Rotation(), 90.0f, 1e-3f);
    // The child's identity is registered with the client as well, so its id finds the part and not
    // the root.
    EXPECT_EQ(_client->FindIdentity(2002)->GetGameObject().Name(), "Part");
    // An unknown template gives null and sends nothing, so the count of Instantiate messages stays
    // at two.
    EXPECT_EQ(_client->Instantiate("missing", {}, {}), nullptr);
    EXPECT_EQ(_transport->SentOf<protocol::Instantiate>().size(), 2u);
}

TEST_F(NetworkClientTest, DisconnectCausesReachTheCallbacks) {
    struct Case {
        std::function<void(ScriptedTransport&, NetworkClient&)> End;
        DisconnectCause Expected;
    };
    const Case cases[] = {
        {[](ScriptedTransport& t, NetworkClient&) {
             t.PushDisconnected(DisconnectCause::HostNameLookupFailed);
         },
         DisconnectCause::HostNameLookupFailed},
        {[](ScriptedTransport& t, NetworkClient&) {
             t.Push(protocol::Disconnecting{static_cast<uint8_t>(DisconnectCause::ClosedByMaster)});
             t.PushDisconnected(DisconnectCause::ServerShutdown);
         },
         DisconnectCause::ClosedByMaster},
        {[](ScriptedTransport&, NetworkClient& c) { c.Disconnect(); },
         DisconnectCause::ClientRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Expected));
        Join(1, 1);
        // Drops what the recorder noted during the join, so that the comparison below covers only
        // the end of the session.
        Recorder().Lines.clear();
        Recorder().Causes.clear();
        c.End(*_transport, *_client);
        Step();
        EXPECT_FALSE(_client->IsConnected());
        EXPECT_FALSE(_client->InRoom());
        // Leaving the room is reported before the disconnect, including when the connection itself
        // failed.
        EXPECT_EQ(Recorder().Lines, (std::vector<std::string>{"left", "disconnected"}));
        EXPECT_EQ(Recorder().Causes, std::vector<DisconnectCause>{c.Expected});
    }
}

// A list split over several updates adds up; a member of a room gets no updates, so the list
// it knew is dropped and the full list on its return is all that exists.
TEST_F(NetworkClientTest, RoomListUpdatesMergeAndRestartAfterARoom) {
    // Builds an update for `count` rooms numbered from `first`: rooms(298, 2) holds "room-298" and
    // "room-299".
    auto rooms = [](int first, int count) {
        protocol::RoomListUpdate update;
        for (int i = first; i < first + count; ++i) {
            update.Rooms.push_back({"room-" + std::to_string(i), 1, 4, true, false});
        }
        return update;
    };
    Connect();
    ASSERT_TRUE(_client->JoinLobby());
    _transport->Push(rooms(0, 200));
    _transport->Push(rooms(200, 100));
    Step();
    EXPECT_EQ(_client->RoomList().size(), 300u);
    protocol::RoomListUpdate gone = rooms(7, 1);
    // An entry marked as removed deletes its room from the list, taking it from 300 to 299.
    gone.Rooms[0].Removed = true;
    _transport->Push(gone);
    Step();
    EXPECT_EQ(_client->RoomList().size(), 299u);
    EXPECT_FALSE(_client->RoomList().contains("room-7"));

    ASSERT_TRUE(_client->JoinRoom("room-0"));
    protocol::JoinedRoom joined;
    joined.Name = "room-0";
    joined.LocalActor = 1;
    joined.Players.push_back({1, "", "me", {}});
    _transport->Push(joined);
    Step();
    ASSERT_TRUE(_client->InRoom());
    EXPECT_TRUE(_client->RoomList().empty());
    ASSERT_TRUE(_client->LeaveRoom());
    _transport->Push(protocol::LeftRoom{});
    // If the old list had survived the stay in the room, these two would merge into it and the
    // size would still be 299. A size of 2 shows that it was dropped.
    _transport->Push(rooms(298, 2));
    Step();
    EXPECT_EQ(_client->RoomList().size(), 2u);
    EXPECT_TRUE(_client->RoomList().contains("room-299"));
}

TEST_F(NetworkClientTest, FailedJoinsReachTheirCallbacks) {
    // The server names the failed operation by the message's index in the protocol variant, so the
    // cases take that index from a message of the right type.
    auto kind = [](const protocol::Message& m) { return static_cast<uint8_t>(m.index()); };
    struct Case {
        std::function<void(NetworkClient&)> Start;
        uint8_t Operation;
        ErrorCode Code;
        std::string Line;
    };
    const Case cases[] = {
        {[](NetworkClient& c) { c.CreateRoom("1000", {}); }, kind(protocol::CreateRoom{}),
         ErrorCode::GameIdAlreadyExists, "create-failed"},
        {[](NetworkClient& c) { c.JoinRoom("1000"); }, kind(protocol::JoinRoom{}),
         ErrorCode::GameFull, "join-failed"},
        {[](NetworkClient& c) { c.JoinRandomRoom(); }, kind(protocol::JoinRandomRoom{}),
         ErrorCode::NoRandomMatchFound, "random-failed"},
        {[](NetworkClient& c) { c.JoinRandomOrCreateRoom("1000", {}); },
         kind(protocol::JoinRandomRoom{}), ErrorCode::GameIdAlreadyExists, "create-failed"},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Recorder().Lines.clear();
        Recorder().Codes.clear();
        c.Start(*_client);
        // While an operation waits for its answer the client is connected but not ready for
        // another. The failure result makes it ready again, so one Connect serves all the cases.
        EXPECT_FALSE(_client->IsConnectedAndReady());
        _transport->Push(protocol::OperationResult{c.Operation, c.Code, "no"});
        Step();
        EXPECT_EQ(Recorder().Lines, std::vector<std::string>{c.Line});
        EXPECT_EQ(Recorder().Codes, std::vector<ErrorCode>{c.Code});
        EXPECT_TRUE(_client->IsConnectedAndReady());
    }
}

TEST_F(NetworkClientTest, BodyCopiesFollowTheNewestStateOfTheOwnerOnly) {
    Join(1, 1);
    // Actor 2 owns the mover. It is pushed ahead of the states, so the copy exists by the time
    // they are handled in the same frame.
    _transport->Push(protocol::Instantiated{{2, "mover", {}, {}, {2001}, {}}});
    auto state = [](uint32_t sequence, float x) {
        return protocol::BodySync{2001, sequence, {x, 0.0f}, {0.0f, 0.0f}, 0.0f};
    };
    // Sequence 5 with x = 2 is the one that counts. Sequence 3 is older, and sequence 9 is newer
    // but comes from actor 3, who does not own the body. Following either of those would pull x
    // below zero.
    _transport->Push(protocol::BodySyncRelay{2, state(5, 2.0f)}, Channel::Unreliable);
    _transport->Push(protocol::BodySyncRelay{2, state(3, -2.0f)}, Channel::Unreliable);  // older
    _transport->Push(protocol::BodySyncRelay{3, state(9, -3.0f)},
                     Channel::Unreliable);  // not owner
    // One second of frames gives the copy time to reach the received position.
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_NEAR(_app.GetScene().Find("Mover")->GetTransform().Position().x, 2.0f, 1e-3f);
}

TEST_F(NetworkClientTest, OwnedBodiesSendTwentyStatesASecond) {
    Join(1, 1);
    GameObject* mover = _client->Instantiate("mover", {}, Quaternion::Identity());
    ASSERT_NE(mover, nullptr);
    // 60 frames of 1/60 s make one second, so about 20 states are expected, with one more or less
    // allowed for where the send interval falls.
    for (int i = 0; i < 60; ++i) {
        mover->GetTransform().Translate({0.05f, 0.0f, 0.0f});
        Step();
    }
    auto sent = _transport->SentOf<protocol::BodySync>();
    EXPECT_NEAR(static_cast<double>(sent.size()), 20.0, 1.0);
    ASSERT_FALSE(sent.empty());
    // 0.05 units a frame at 60 frames a second is 3 units a second. The body is moved through its
    // transform here, and the state sent must still carry that speed.
    EXPECT_NEAR(sent.back().Velocity.x, 3.0f, 0.01f);
    // States go on the unreliable channel: a lost one is soon replaced by the next, and the
    // receiver skips older ones by their sequence number.
    EXPECT_EQ(_transport->Sent.back().first, Channel::Unreliable);
}

}  // namespace
