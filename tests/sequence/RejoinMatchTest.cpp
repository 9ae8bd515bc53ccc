#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "app/fourfold/StateHash.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "match/AwayMark.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/MatchPause.h"
#include "match/SeatKeys.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/device/MemoryPreferences.h"
#include "platform/engine/App.h"
#include "platform/engine/Simulation.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/ui/Text.h"
#include "tests/sequence/SequenceFixture.h"
#include "tests/support/AwayLink.h"

namespace {

// Where the master's match is when a seat's connection is lost.
enum class Moment {
    RoomScreen,
    HintPanel,
    CountDown,
    MidRound,
    StopToScores,
    Leaderboard,
    LastPress
};

struct Loss {
    Moment At = Moment::MidRound;
    int Who = 1;  // 0: Ann, the master; 1: Ben; -1: nobody (the room screen only waits)
    float AwaySeconds = 2.0f;
    // The lost client's process ends instead, and a fresh app over its preferences starts
    // AwaySeconds later on the main menu.
    bool Restart = false;
};

// How a match ended on each client.
struct Outcome {
    std::string End[2];
    std::string Standings[2];
    // Each client's states folded: every leaderboard's first frame and the first frame of
    // the scene the match ended in.
    uint64_t Hash[2] = {0, 0};
    // What was seen while the seat was away.
    bool CutMade = false;
    bool SeatWaited = false;
    bool BothPaused = false;
    bool PausedOnTheRoomScreen = false;
    bool LeaderboardMarkedAway = false;  // the other's leaderboard showed the seat away
    std::set<std::string> Captions[2];
    // After a restart, from the fresh app's first round scene: the steps of each client's
    // match (game number and RoundStep), each written once as it begins.
    std::vector<std::pair<int, int>> Steps[2];
    // The fresh app played the first game with its own hero (of its seat) under its input,
    // every hero knowing its seat.
    bool FreshHeroInHand = false;
    // Where the master saw the lost seat's hero as the process ended, and where the fresh
    // app's own hero was as it first had it in hand.
    Vector3 LostHeroAt;
    Vector3 FreshHeroAt;
    // Each client's roster, in its order, as the second game starts.
    std::string SecondGameRoster[2];
};

std::string RosterOrder(App& app) {
    App::Scope scope(app);
    std::string order;
    if (const OnlinePlayerList* list = GameServerSystem::GetPlayersList()) {
        for (const auto& player : *list) {
            order += player->Nickname + ";";
        }
    }
    return order;
}

// Where an app's round is: 0 the hint panel, 1 the countdown or the end banner, 2 play, 3 the
// leaderboard; -1 outside a round.
int RoundStep(App& app) {
    App::Scope scope(app);
    const Scene& scene = app.GetScene();
    const GameController* round = scene.FindObjectOfType<GameController>();
    if (round == nullptr) {
        return -1;
    }
    if (scene.FindObjectOfType<Leaderboard>() != nullptr) {
        return 3;
    }
    if (round->IsGameActive()) {
        return 2;
    }
    return scene.FindObjectOfType<GameHintPanelController>() != nullptr ? 0 : 1;
}

// Whether, during play, the app's input drives the hero of `seat` and every seat's hero
// carries its seat.
bool DrivesHeroOfSeat(App& app, int seat) {
    App::Scope scope(app);
    const Scene& scene = app.GetScene();
    const auto* input = scene.FindObjectOfType<PlatformerPlayerController>();
    const CharacterMoveController* hero = input != nullptr ? input->MoveController.Get() : nullptr;
    for (int other = 1; other <= Constants::MaxPlayersCount; ++other) {
        if (Autopilot::HeroOfSeat(scene, other) == nullptr) {
            return false;
        }
    }
    return RoundStep(app) == 2 && hero != nullptr &&
           &hero->GetGameObject() == Autopilot::HeroOfSeat(scene, seat);
}

const std::vector<std::string> Playlist = {"GameScene_GhostRun", "GameScene_ClickRaceShort"};

std::string StandingsOf(App& app) {
    App::Scope scope(app);
    const OnlinePlayerList* list = GameServerSystem::GetPlayersList();
    if (list == nullptr) {
        return "";
    }
    OnlinePlayerList order = *list;
    Leaderboard::SortForView(order, false);
    std::string standings;
    for (const auto& player : order) {
        standings += player->Nickname + "=" +
                     std::to_string(GameServerSystem::GetPlayerGlobalScore(player->ID)) + ";";
    }
    return standings;
}

std::optional<SeatKeys::Seat> StoredSeat(App& app) {
    App::Scope scope(app);
    return SeatKeys::Stored(app);
}

bool ShowsWaiting(App& app) {
    Leaderboard* board = app.GetScene().FindObjectOfType<Leaderboard>();
    if (board == nullptr || board->State() != 1) {
        return false;
    }
    for (Text* text : app.GetScene().FindObjectsOfType<Text>()) {
        if (text->GetText() == Leaderboard::WaitingCaption) {
            return true;
        }
    }
    return false;
}

// Two humans, Ann (the master) and Ben, play a seeded two-game match with their autopilots on
// the loopback service; `loss` cuts one of them off at a moment of the match for a while.
Outcome Play(std::optional<Loss> loss) {
    MatchFixture match(5, LoopbackNetwork::Options{}, "");
    AwayLink* links[2] = {nullptr, nullptr};
    App* apps[2] = {nullptr, nullptr};
    const char* names[2] = {"Ann", "Ben"};
    for (int i = 0; i < 2; ++i) {
        apps[i] = &match.AddPlayerOnAwayLink(names[i], links[i]);
    }
    App& ann = *apps[0];
    match.CreateRoom(ann);
    match.JoinRoom(*apps[1]);
    {
        App::Scope scope(ann);
        StartGameLoadingScreenController::SetScenePlaylist(Playlist);
        MatchFixture::ClientOf(ann).CurrentRoom()->SetCustomProperties(
            Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{2})}});
    }
    match.Run(0.2f);

    Outcome out;
    Simulation& sim = match.Sim().Sim();
    std::optional<Autopilot> pilots[2];
    std::unique_ptr<MemoryPreferences> keptPrefs;  // what the ended process left on disk
    bool onFreshMenu[2] = {false, false};  // a fresh app that has not left its main menu yet
    bool restarted = false;
    double awayUntil = 0.0;
    const auto cut = [&] {
        // What is in flight arrives first: the cut loses nothing that was sent.
        match.Sim().Network().Tick(0.0f);
        links[loss->Who]->Away = true;
        match.Sim().Network().DropClient(links[loss->Who]->Inner());
        out.CutMade = true;
        awayUntil = sim.Now() + loss->AwaySeconds;
        if (loss->Restart) {
            {
                App::Scope scope(ann);
                if (GameObject* hero = Autopilot::HeroOfSeat(ann.GetScene(), loss->Who + 1)) {
                    out.LostHeroAt = hero->GetTransform().Position();
                }
            }
            App& ended = *apps[loss->Who];
            keptPrefs = std::make_unique<MemoryPreferences>();
            if (std::optional<SeatKeys::Seat> seat = StoredSeat(ended)) {
                keptPrefs->SetString(SeatKeys::RoomKey, seat->Room);
                keptPrefs->SetString(SeatKeys::SecretKey, seat->Secret);
            }
            pilots[loss->Who].reset();
            apps[loss->Who] = nullptr;
            links[loss->Who] = nullptr;
            sim.RemoveApp(ended);
        }
    };
    const auto restart = [&] {
        App& fresh = match.Sim().AddClient(names[loss->Who], std::move(keptPrefs));
        apps[loss->Who] = &fresh;
        onFreshMenu[loss->Who] = true;
        restarted = true;
        MatchFixture::StartOnTheMainMenu(fresh, names[loss->Who]);
        pilots[loss->Who].emplace(fresh);
    };
    const auto watchAway = [&] {
        if (!out.CutMade || loss->Who < 0) {
            return;
        }
        if (apps[loss->Who] == nullptr) {
            if (sim.Now() >= awayUntil) {
                restart();
            }
            return;
        }
        App& other = *apps[1 - loss->Who];
        const NetworkPlayer* seat =
            MatchFixture::ClientOf(other).CurrentRoom()->GetPlayer(loss->Who + 1);
        out.SeatWaited = out.SeatWaited || (seat != nullptr && seat->IsInactive());
        const bool pausedBoth =
            MatchPause::Of(ann)->IsPaused() && MatchPause::Of(*apps[1])->IsPaused();
        out.BothPaused = out.BothPaused || pausedBoth;
        for (int i = 0; i < 2; ++i) {
            out.Captions[i].insert(MatchPause::Of(*apps[i])->Caption());
        }
        if (other.GetScene().FindObjectOfType<Leaderboard>() != nullptr) {
            for (Text* text : other.GetScene().FindObjectsOfType<Text>()) {
                out.LeaderboardMarkedAway =
                    out.LeaderboardMarkedAway ||
                    text->GetText() == AwayMark::Name(names[loss->Who], true);
            }
        }
        if (links[loss->Who] != nullptr && links[loss->Who]->Away && sim.Now() >= awayUntil) {
            links[loss->Who]->Away = false;
        }
    };

    if (loss && loss->At == Moment::RoomScreen) {
        // The match starts a fixed time later, with or without the loss: the start's frame
        // is part of the match.
        if (loss->Who >= 0) {
            cut();
        }
        for (const double start = sim.Now() + loss->AwaySeconds + 1.0; sim.Now() < start;) {
            watchAway();
            out.PausedOnTheRoomScreen = out.PausedOnTheRoomScreen || ann.IsPaused();
            sim.Step();
        }
    }
    match.StartMatch(ann);
    pilots[0].emplace(ann);
    pilots[1].emplace(*apps[1]);
    std::string boardScene[2];
    int frames = 0;  // frames of the moment's condition so far
    bool wasActive = false;
    const auto reached = [&](Moment at) {
        GameController* round = ann.GetScene().FindObjectOfType<GameController>();
        Leaderboard* board = ann.GetScene().FindObjectOfType<Leaderboard>();
        const bool first = GameController::CurrentGameNumber() == 1;
        bool now = false;
        switch (at) {
            case Moment::HintPanel:
                now = round && ann.GetScene().FindObjectOfType<GameHintPanelController>() &&
                      round->ReadyPlayersCount() == 0;
                break;
            case Moment::CountDown:
                now = round && round->ReadyPlayersCount() == 2 && !round->IsGameActive() &&
                      !wasActive;
                break;
            case Moment::MidRound:
                now = round && round->IsGameActive();
                break;
            case Moment::StopToScores:
                now = round && wasActive && !round->IsGameActive() && board == nullptr;
                break;
            case Moment::Leaderboard:
                now = board != nullptr && board->State() == 0;
                break;
            case Moment::LastPress:
                now = ShowsWaiting(ann) && ShowsWaiting(*apps[1]);
                break;
            case Moment::RoomScreen:
                break;
        }
        if (round && round->IsGameActive()) {
            wasActive = true;
        }
        frames = now && first ? frames + 1 : 0;
        // Well inside the moment: a second of play, half the countdown, the rows of both
        // leaderboards in place; the other moments from their first frame.
        const int wanted = at == Moment::MidRound      ? 30
                           : at == Moment::CountDown   ? 15
                           : at == Moment::Leaderboard ? 10
                                                       : 1;
        return frames >= wanted;
    };

    for (const double end = sim.Now() + 300.0; sim.Now() < end;) {
        if (loss && !out.CutMade) {
            App::Scope scope(ann);
            if (reached(loss->At)) {
                cut();
            }
        }
        watchAway();
        for (std::optional<Autopilot>& pilot : pilots) {
            if (pilot) {
                pilot->Tick(sim.FrameTime());
            }
        }
        sim.Step();
        if (restarted && (!out.Steps[loss->Who].empty() || RoundStep(*apps[loss->Who]) >= 0)) {
            for (int i = 0; i < 2; ++i) {
                App::Scope scope(*apps[i]);
                const std::pair<int, int> step{GameController::CurrentGameNumber(),
                                               RoundStep(*apps[i])};
                if (step.second >= 0 && (out.Steps[i].empty() || out.Steps[i].back() != step)) {
                    out.Steps[i].push_back(step);
                    if (step == std::pair{2, 0}) {
                        out.SecondGameRoster[i] = RosterOrder(*apps[i]);
                    }
                }
            }
            App& fresh = *apps[loss->Who];
            if (!out.FreshHeroInHand && out.Steps[loss->Who].back().first == 1 &&
                DrivesHeroOfSeat(fresh, loss->Who + 1)) {
                out.FreshHeroInHand = true;
                App::Scope scope(fresh);
                out.FreshHeroAt = Autopilot::HeroOfSeat(fresh.GetScene(), loss->Who + 1)
                                      ->GetTransform()
                                      .Position();
            }
        }
        bool over = true;
        for (int i = 0; i < 2; ++i) {
            if (apps[i] == nullptr) {
                over = false;
                continue;
            }
            App& app = *apps[i];
            const std::string& scene = MatchFixture::SceneOf(app);
            onFreshMenu[i] = onFreshMenu[i] && scene == "MainMenuScene";
            if (!out.End[i].empty()) {
                continue;
            }
            if (onFreshMenu[i]) {
                over = false;
                continue;
            }
            if (scene == "ResultScene" || scene == "MainMenuScene") {
                out.End[i] = scene;
                out.Standings[i] = StandingsOf(app);
                out.Hash[i] = StateHash::Fold(out.Hash[i], StateHash::Of(app));
                continue;
            }
            over = false;
            if (boardScene[i] != scene && app.GetScene().FindObjectOfType<Leaderboard>()) {
                boardScene[i] = scene;
                out.Hash[i] = StateHash::Fold(out.Hash[i], StateHash::Of(app));
            }
        }
        if (over) {
            break;
        }
    }
    return out;
}

// The match without the loss; a loss on the room screen compares with a start as late.
const Outcome& Uncut(Moment at) {
    static const Outcome outcome = Play(std::nullopt);
    static const Outcome late = Play(Loss{Moment::RoomScreen, -1});
    return at == Moment::RoomScreen ? late : outcome;
}

const char* NameOf(Moment at) {
    static const char* names[] = {"room screen",    "hint panel",  "countdown", "mid-round",
                                  "stop to scores", "leaderboard", "last press"};
    return names[static_cast<int>(at)];
}

struct Case {
    Moment At;
    int Who;
};

class RejoinMatchTest : public ::testing::TestWithParam<Case> {};

// The seat waits, both clients pause, the player comes back, and the match ends in the
// results with the standings and the states of the match played without the loss.
TEST_P(RejoinMatchTest, TheMatchPausesAndEndsAsWithoutTheLoss) {
    const Case c = GetParam();
    const Outcome& uncut = Uncut(c.At);
    ASSERT_EQ(uncut.End[0], "ResultScene");
    ASSERT_EQ(uncut.End[1], "ResultScene");
    const Outcome cut = Play(Loss{c.At, c.Who});
    ASSERT_TRUE(cut.CutMade);
    EXPECT_TRUE(cut.SeatWaited);
    const std::string lost = c.Who == 0 ? "Ann" : "Ben";
    if (c.At == Moment::RoomScreen) {
        EXPECT_FALSE(cut.PausedOnTheRoomScreen) << "the room screen shows the seat away only";
    } else {
        EXPECT_TRUE(cut.BothPaused);
        EXPECT_TRUE(cut.Captions[c.Who].contains(MatchPause::ReconnectingCaption));
        EXPECT_TRUE(cut.Captions[1 - c.Who].contains("Waiting for " + lost + " ... 30 s"));
        EXPECT_TRUE(cut.Captions[1 - c.Who].contains("Resuming in 3 s"));
        if (c.At == Moment::Leaderboard || c.At == Moment::LastPress) {
            EXPECT_TRUE(cut.LeaderboardMarkedAway);
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cut.End[i], "ResultScene") << i;
        EXPECT_EQ(cut.Standings[i], uncut.Standings[0]) << i;
        EXPECT_EQ(cut.Hash[i], uncut.Hash[i]) << "client " << i << " differs from the uncut match";
    }
}

// `text` as a test name: what is not a letter or a digit becomes '_'.
std::string TestName(std::string text) {
    for (char& ch : text) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return text;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return TestName(std::string(NameOf(info.param.At)) +
                    (info.param.Who == 0 ? " master" : " other"));
}

INSTANTIATE_TEST_SUITE_P(MomentAndSeat, RejoinMatchTest,
                         ::testing::Values(Case{Moment::RoomScreen, 0}, Case{Moment::RoomScreen, 1},
                                           Case{Moment::HintPanel, 0}, Case{Moment::HintPanel, 1},
                                           Case{Moment::CountDown, 0}, Case{Moment::CountDown, 1},
                                           Case{Moment::MidRound, 0}, Case{Moment::MidRound, 1},
                                           Case{Moment::StopToScores, 0},
                                           Case{Moment::StopToScores, 1},
                                           Case{Moment::Leaderboard, 0},
                                           Case{Moment::Leaderboard, 1}, Case{Moment::LastPress, 0},
                                           Case{Moment::LastPress, 1}),
                         CaseName);

// A seat away past the room's grace is a leave: the match ends for the one who stayed.
TEST(RejoinMatchGraceTest, ALossPastTheGraceEndsTheMatchAsALeave) {
    const Outcome cut = Play(Loss{Moment::MidRound, 1, 32.0f});
    ASSERT_TRUE(cut.CutMade);
    EXPECT_TRUE(cut.BothPaused);
    EXPECT_EQ(cut.End[0], "MainMenuScene");
    EXPECT_EQ(cut.End[1], "MainMenuScene");
}

class RejoinAfterRestartTest : public ::testing::TestWithParam<Moment> {};

// The other player's process ends and a fresh app over its preferences takes the seat back:
// it reaches the room's phase of the round and plays on to the results with the same standings
// as the master.
TEST_P(RejoinAfterRestartTest, TheFreshAppPlaysOnToTheResults) {
    const Outcome cut = Play(Loss{GetParam(), 1, 2.0f, true});
    ASSERT_TRUE(cut.CutMade);
    EXPECT_TRUE(cut.SeatWaited);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cut.End[i], "ResultScene") << i;
    }
    EXPECT_FALSE(cut.Standings[0].empty());
    EXPECT_EQ(cut.Standings[1], cut.Standings[0]);
    // The fresh app shows its hint panel until the master's word on the round arrives, then
    // goes through the steps of the master from the game it came back in (the room may have
    // moved on to the next one meanwhile).
    std::vector<std::pair<int, int>> fresh = cut.Steps[1];
    std::vector<std::pair<int, int>> master = cut.Steps[0];
    ASSERT_FALSE(master.empty());
    if (!fresh.empty() && fresh.front().second == 0 && master.front().second != 0) {
        fresh.erase(fresh.begin());
    }
    ASSERT_FALSE(fresh.empty());
    std::erase_if(master, [&](const auto& step) { return step.first < fresh.front().first; });
    EXPECT_EQ(fresh, master);
    if (GetParam() <= Moment::MidRound) {
        EXPECT_TRUE(cut.FreshHeroInHand);
    }
    if (GetParam() == Moment::CountDown || GetParam() == Moment::MidRound) {
        // The hero existed as the process ended: it goes on from where the master saw it, not
        // from where it was made.
        EXPECT_NEAR(cut.FreshHeroAt.x, cut.LostHeroAt.x, 0.25f);
        EXPECT_NEAR(cut.FreshHeroAt.y, cut.LostHeroAt.y, 0.25f);
    }
    // The roster that the next game's spawns and lists go by is in one order on both.
    EXPECT_FALSE(cut.SecondGameRoster[0].empty());
    EXPECT_EQ(cut.SecondGameRoster[1], cut.SecondGameRoster[0]);
}

INSTANTIATE_TEST_SUITE_P(Moment, RejoinAfterRestartTest,
                         ::testing::Values(Moment::HintPanel, Moment::CountDown, Moment::MidRound,
                                           Moment::StopToScores, Moment::Leaderboard,
                                           Moment::LastPress),
                         [](const ::testing::TestParamInfo<Moment>& moment) {
                             return TestName(NameOf(moment.param));
                         });

// Ann (the master) and Ben at the hint panel of a one-game match on the project's assets;
// Ben's connection is lost, so the match stands paused on both.
struct PausedAtTheHint {
    MatchFixture match{3, LoopbackNetwork::Options{}, ""};
    App* ann = nullptr;
    App* ben = nullptr;
    AwayLink* benLink = nullptr;

    PausedAtTheHint() {
        ann = &match.AddPlayer("Ann");
        ben = &match.AddPlayerOnAwayLink("Ben", benLink);
        match.CreateRoom(*ann);
        match.JoinRoom(*ben);
        {
            App::Scope scope(*ann);
            StartGameLoadingScreenController::SetScenePlaylist({"GameScene_GhostRun"});
            MatchFixture::ClientOf(*ann).CurrentRoom()->SetCustomProperties(
                Hashtable{{Constants::MaxGameNumberProp, Value(int32_t{1})}});
        }
        match.Run(0.2f);
        match.StartMatch(*ann);
        EXPECT_TRUE(match.RunUntil([&] { return AtTheHint(*ann) && AtTheHint(*ben); }));
        match.Sim().Network().Tick(0.0f);
        benLink->Away = true;
        match.Sim().Network().DropClient(benLink->Inner());
        EXPECT_TRUE(match.RunUntil([&] { return MatchPause::Of(*ann)->IsPaused(); }));
    }

    static bool AtTheHint(App& app) {
        App::Scope scope(app);
        return app.GetScene().FindObjectOfType<GameHintPanelController>() != nullptr;
    }

    GameController& AnnsRound() {
        App::Scope scope(*ann);
        return *ann->GetScene().FindObjectOfType<GameController>();
    }
};

// The paused scenes hold the game's own controls only (the hint panel's confirmation, the
// leaderboard's button, a quiz's answers, the stick): pressed during the pause, they wait and
// act as play resumes, so the pause changes nothing in the round.
TEST(PausedControlsTest, TheGamesButtonsWaitForThePauseToEnd) {
    PausedAtTheHint paused;
    App& ann = *paused.ann;
    {
        App::Scope scope(ann);
        ASSERT_TRUE(Autopilot::ClickButtonCalling(ann.GetScene(), "ReadyClicked",
                                                  GameSimulation::InputOf(ann)));
    }
    paused.match.Run(0.5f);
    EXPECT_TRUE(MatchPause::Of(ann)->IsPaused());
    EXPECT_EQ(paused.AnnsRound().ReadyPlayersCount(), 0);

    paused.benLink->Away = false;
    ASSERT_TRUE(paused.match.RunUntil([&] { return !MatchPause::Of(ann)->IsPaused(); }));
    paused.match.Run(0.2f);
    EXPECT_EQ(paused.AnnsRound().ReadyPlayersCount(), 1);
}

// Leaving is no game control: the leave that Esc asks for acts during the pause.
TEST(PausedControlsTest, ALeaveActsDuringThePause) {
    PausedAtTheHint paused;
    App& ann = *paused.ann;
    {
        App::Scope scope(ann);
        paused.AnnsRound().Leave();
    }
    ASSERT_TRUE(
        paused.match.RunUntil([&] { return MatchFixture::SceneOf(ann) == "MainMenuScene"; }, 1.0f));
    EXPECT_FALSE(MatchFixture::ClientOf(ann).InRoom());
}

}  // namespace
