#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/MatchPause.h"
#include "match/SeatKeys.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/device/MemoryPreferences.h"
#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Simulation.h"
#include "platform/net/client/NetworkCallbacks.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "tests/sequence/SequenceFixture.h"
#include "tests/support/AwayLink.h"

namespace {

const std::vector<std::string> TwoGamePlaylist = {"GameScene_GhostRun", "GameScene_ClickRaceShort"};

std::optional<SeatKeys::Seat> KeptSeat(App& app) {
    App::Scope scope(app);
    return SeatKeys::Stored(app);
}

// Ann (the master) and Ben in room "1234" on the loopback service, Ben on a link that can be
// lost; the room plays a two-game match when asked.
struct TwoInARoom {
    MatchFixture match{5};
    App* ann = nullptr;
    App* ben = nullptr;
    AwayLink* benLink = nullptr;

    TwoInARoom() {
        ann = &match.AddPlayer("Ann");
        ben = &match.AddPlayerOnAwayLink("Ben", benLink);
        match.CreateRoom(*ann);
        match.JoinRoom(*ben);
        match.Run(0.2f);
    }

    NetworkClient& BenClient() { return MatchFixture::ClientOf(*ben); }

    // Ben's connection is lost as a dropped link is: the service keeps his seat waiting.
    void LoseBen() {
        match.Sim().Network().Tick(0.0f);
        match.Sim().Network().DropClient(benLink->Inner());
    }

    // Plays the match with both autopilots until `done` or `seconds` pass.
    bool Play(const std::function<bool()>& done, float seconds = 120.0f) {
        {
            App::Scope scope(*ann);
            StartGameLoadingScreenController::SetScenePlaylist(TwoGamePlaylist);
            MatchFixture::ClientOf(*ann).CurrentRoom()->SetCustomProperties(
                Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{2})}});
        }
        match.Run(0.2f);
        match.StartMatch(*ann);
        Autopilot annPilot(*ann);
        Autopilot benPilot(*ben);
        Simulation& sim = match.Sim().Sim();
        for (const double end = sim.Now() + seconds; sim.Now() < end;) {
            if (done()) {
                return true;
            }
            annPilot.Tick(sim.FrameTime());
            benPilot.Tick(sim.FrameTime());
            sim.Step();
        }
        return done();
    }
};

TEST(SeatKeysTest, TheSeatHeldIsKeptAndARejoinKeepsItsFreshSecret) {
    TwoInARoom room;
    const std::optional<SeatKeys::Seat> joined = KeptSeat(*room.ben);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->Room, "1234");
    EXPECT_EQ(joined->Secret, room.BenClient().RejoinSecret());
    // The master's round lives in its process: its seat is not kept for a restart.
    EXPECT_FALSE(KeptSeat(*room.ann).has_value());

    // A secret works once: the one a rejoin gives replaces it.
    room.LoseBen();
    ASSERT_TRUE(room.match.RunUntil([&] {
        return room.BenClient().InRoom() && !room.BenClient().IsRejoining() &&
               room.BenClient().RejoinSecret() != joined->Secret;
    }));
    room.match.Run(0.1f);
    const std::optional<SeatKeys::Seat> rejoined = KeptSeat(*room.ben);
    ASSERT_TRUE(rejoined.has_value());
    EXPECT_EQ(rejoined->Room, "1234");
    EXPECT_EQ(rejoined->Secret, room.BenClient().RejoinSecret());
}

TEST(SeatKeysTest, BackOnTheRoomScreenAfterTheMatchTheSeatIsKeptAgain) {
    TwoInARoom room;
    ASSERT_TRUE(
        room.Play([&] { return MatchFixture::SceneOf(*room.ben) == SeatKeys::MatchEndScene; }));
    // Gone as the result scene opens: a headless run ends on that frame.
    EXPECT_FALSE(KeptSeat(*room.ben).has_value());
    room.match.Run(0.1f);
    ASSERT_FALSE(KeptSeat(*room.ben).has_value());
    {
        App::Scope scope(*room.ben);
        room.ben->LoadScene("MainMenuScene");  // as the result scene's Next does
    }
    room.match.Run(0.2f);
    const std::optional<SeatKeys::Seat> kept = KeptSeat(*room.ben);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Secret, room.BenClient().RejoinSecret());
}

TEST(SeatKeysTest, TheSeatIsForgottenWhenTheStayEnds) {
    struct SeatCase {
        const char* Name;
        std::function<void(TwoInARoom&)> End;
    };
    const std::vector<SeatCase> cases = {
        {"a leave", [](TwoInARoom& room) { room.match.LeaveRoom(*room.ben); }},
        {"a kick",
         [](TwoInARoom& room) {
             {
                 App::Scope scope(*room.ann);
                 NetworkClient& master = MatchFixture::ClientOf(*room.ann);
                 master.Settings().EnableCloseConnection = true;
                 master.CloseConnection(*master.CurrentRoom()->GetPlayer(2));
             }
             room.match.RunUntil([&] { return !room.BenClient().InRoom(); });
             room.match.Run(0.2f);
         }},
        {"the match's end",
         [](TwoInARoom& room) {
             ASSERT_TRUE(room.Play([&] {
                 return MatchFixture::SceneOf(*room.ann) == SeatKeys::MatchEndScene &&
                        MatchFixture::SceneOf(*room.ben) == SeatKeys::MatchEndScene;
             }));
             room.match.Run(0.2f);
             EXPECT_TRUE(room.BenClient().InRoom());
         }},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoInARoom room;
        ASSERT_TRUE(KeptSeat(*room.ben).has_value());
        c.End(room);
        EXPECT_FALSE(KeptSeat(*room.ben).has_value());
        App::Scope scope(*room.ben);
        EXPECT_FALSE(Preferences::Of(*room.ben).HasKey(SeatKeys::SecretKey));
    }
}

// Ben's app ends mid-round, its process gone without a word to the service; a fresh app over
// the same preferences, started on the main menu, takes his seat back in the room's scene:
// also when it asks before the service has noticed the loss (the seat still held by the ended
// process's connection until the service times it out).
TEST(SeatKeysTest, AnAppStartedAgainAfterItsProcessEndedTakesTheSeatBack) {
    for (const bool beforeTheServiceNoticed : {false, true}) {
        SCOPED_TRACE(beforeTheServiceNoticed ? "asked before the service noticed the loss"
                                             : "asked after the service noticed the loss");
        TwoInARoom room;
        ASSERT_TRUE(room.Play([&] {
            App::Scope scope(*room.ann);
            return room.ann->GetScene().FindObjectOfType<GameController>() != nullptr;
        }));
        const std::optional<SeatKeys::Seat> kept = KeptSeat(*room.ben);
        ASSERT_TRUE(kept.has_value());
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->SetString(SeatKeys::RoomKey, kept->Room);
        prefs->SetString(SeatKeys::SecretKey, kept->Secret);
        App* ended = room.ben;
        const auto endBensProcess = [&] {
            room.LoseBen();
            room.match.Sim().Sim().RemoveApp(*ended);
        };
        if (!beforeTheServiceNoticed) {
            endBensProcess();
        }

        App& fresh = room.match.Sim().AddClient("Ben", std::move(prefs));
        NetworkClient& client = MatchFixture::ClientOf(fresh);
        MatchFixture::StartOnTheMainMenu(fresh, "Ben");
        if (beforeTheServiceNoticed) {
            room.match.Run(2.0f);  // refused as still connected, asked again meanwhile
            EXPECT_FALSE(client.InRoom());
            EXPECT_TRUE(KeptSeat(fresh).has_value());
            endBensProcess();
        }
        room.ben = &fresh;
        const std::string roundScene = MatchFixture::SceneOf(*room.ann);
        ASSERT_TRUE(room.match.RunUntil([&] {
            return client.InRoom() && MatchFixture::SceneOf(fresh) == roundScene &&
                   !MatchPause::Of(*room.ann)->IsPaused();
        }));
        EXPECT_EQ(client.LocalActor(), 2);
        EXPECT_FALSE(MatchFixture::ClientOf(*room.ann).CurrentRoom()->GetPlayer(2)->IsInactive());
        const std::optional<SeatKeys::Seat> now = KeptSeat(fresh);
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->Secret, client.RejoinSecret());
        EXPECT_NE(now->Secret, kept->Secret);
    }
}

// Hears the answer to a join.
class JoinRefusals : public Component, public NetworkCallbacks {
public:
    void OnJoinRoomFailed(ErrorCode code, const std::string&) override { Code = code; }
    std::optional<ErrorCode> Code;
};

TEST(SeatKeysTest, ARefusedSeatIsForgottenAndThePlayerStaysOnTheMainMenu) {
    struct SeatCase {
        const char* Name;
        std::function<std::string(TwoInARoom&)> Secret;
        ErrorCode Expected;
    };
    const std::vector<SeatCase> cases = {
        {"a stale secret", [](TwoInARoom&) { return std::string(32, 'a'); },
         ErrorCode::SecretRefused},
        {"a seat still connected", [](TwoInARoom& room) { return room.BenClient().RejoinSecret(); },
         ErrorCode::ActorActive},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoInARoom room;
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->SetString(SeatKeys::RoomKey, "1234");
        prefs->SetString(SeatKeys::SecretKey, c.Secret(room));
        App& cat = room.match.Sim().AddClient("Cat", std::move(prefs));
        NetworkClient& client = MatchFixture::ClientOf(cat);
        JoinRefusals* refusals = nullptr;
        MatchFixture::StartOnTheMainMenu(cat, "Cat");
        {
            App::Scope scope(cat);
            refusals = &cat.GetScene().CreateObject("Refusals").AddComponent<JoinRefusals>();
        }
        // A seat still connected is asked for again until the service would have timed out a
        // dead connection.
        ASSERT_TRUE(room.match.RunUntil([&] { return refusals->Code.has_value(); }, 15.0f));
        room.match.Run(0.2f);
        EXPECT_EQ(refusals->Code, c.Expected);
        EXPECT_FALSE(KeptSeat(cat).has_value());
        EXPECT_FALSE(client.InRoom());
        EXPECT_TRUE(client.InLobby());
        EXPECT_EQ(MatchFixture::SceneOf(cat), "MainMenuScene");
        // Nothing changed for the seat's holder.
        EXPECT_TRUE(room.BenClient().InRoom());
        EXPECT_FALSE(MatchFixture::ClientOf(*room.ann).CurrentRoom()->GetPlayer(2)->IsInactive());
    }
}

}  // namespace
