#include <gtest/gtest.h>

#include "lobby/GameConnectionMenuController.h"
#include "match/Constants.h"
#include "match/GameNumberText.h"
#include "match/Leaderboard.h"
#include "match/LeaderboardCellController.h"
#include "match/OnlinePlayer.h"
#include "match/SeatColors.h"
#include "platform/engine/App.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

// The child and its Text must both exist, since neither lookup is checked for null.
std::string ChildText(GameObject& row, const char* child) {
    return row.GetTransform().Find(child)->GetGameObject().GetComponent<Text>()->GetText();
}

TEST(GameNumberTextTest, CaptionShowsNumbersAndDashForMissingKeys) {
    struct Case {
        Hashtable Properties;
        const char* Caption;
    };
    // Each number falls back to a dash on its own: a missing current game leaves the maximum
    // readable, and a string where an integer belongs counts as missing, so "three" gives "Game -
    // / -".
    const Case cases[] = {
        {{{Constants::CurrentGameNumberProp, Value(int32_t{3})},
          {Constants::MaxGameNumberProp, Value(int32_t{10})}},
         "Game 3 / 10"},
        {{{Constants::MaxGameNumberProp, Value(int32_t{10})}}, "Game - / 10"},
        {{{Constants::CurrentGameNumberProp, Value("three")}}, "Game - / -"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameNumberText::Caption(c.Properties), c.Caption);
    }
}

// One client in room 1234 whose roster and scores the test writes directly.
class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        _app = &_match.AddPlayer("Ann");
        _match.CreateRoom(*_app);
    }

    // Seats 1..4 named A..D, with these global scores.
    void WriteRoster(const std::vector<int>& globals) {
        // The static Network calls take no app argument, so the scope has to name the client they
        // act for.
        App::Scope scope(*_app);
        ValueArray roster;
        Hashtable scores;
        for (int seat = 1; seat <= 4; ++seat) {
            auto entry = std::make_shared<OnlinePlayer>();
            entry->ID = static_cast<int16_t>(seat);
            entry->Nickname = std::string(1, static_cast<char>('A' + seat - 1));
            entry->IsBot = seat > 1 ? 1 : 0;
            roster.push_back(Value::Custom(OnlinePlayer::TypeCode, std::move(entry)));
            // Seat numbers start at 1 and vector indexes at 0, so globals needs at least four
            // entries.
            scores.Set(Constants::GetPlayerGlobalScoreKey(seat),
                       Value(int32_t{globals[static_cast<size_t>(seat - 1)]}));
        }
        scores.Set(Constants::PlayersList, Value(std::move(roster)));
        // Roster and scores go out in one update, so there is no moment with players but no
        // scores.
        Network::CurrentRoom()->SetCustomProperties(scores);
    }

    // Shows the result scene over a roster, presses its button, and checks that the player is
    // back in the main menu, out of the room only after a game against bots.
    void PressResultButton(bool botGame) {
        WriteRoster({1, 2, 3, 4});
        {
            App::Scope scope(*_app);
            _app->LoadScene("ResultScene");
        }
        _match.Run(0.2f);
        {
            App::Scope scope(*_app);
            _app->GetScene().FindObjectOfType<Leaderboard>()->NextClicked();
        }
        // Leaving the result scene takes further frames, so the scene and room are read only after
        // this run.
        _match.Run(0.5f);
        EXPECT_EQ(MatchFixture::SceneOf(*_app), "MainMenuScene") << "bot game " << botGame;
        EXPECT_EQ(MatchFixture::ClientOf(*_app).InRoom(), !botGame) << "bot game " << botGame;
    }

    // Returns a reference to a component of a row in the current scene, so it must not be used
    // after another scene is loaded.
    LeaderboardCellController& NewRow() {
        App::Scope scope(*_app);
        GameObject* row = _app->Instantiate("LeaderboardCell", Vector3{});
        return *row->GetComponent<LeaderboardCellController>();
    }

    MatchFixture _match;
    App* _app = nullptr;
};

TEST_F(LeaderboardTest, RowsShowScoresGainsAndNicknamesAsPlainText) {
    LeaderboardCellController& global = NewRow();
    global.SetupGlobal("<b>Ann</b>", 7, 2);
    GameObject& row = global.GetGameObject();
    EXPECT_EQ(ChildText(row, "Score"), "7 (+2)");
    EXPECT_EQ(ChildText(row, "Nickname"), "<b>Ann</b>");
    // Nicknames are chosen by players, so markup in them has to appear as typed and not style the
    // row.
    EXPECT_TRUE(
        row.GetTransform().Find("Nickname")->GetGameObject().GetComponent<Text>()->PlainText());
    // A gain of zero is still printed. The same row is then switched to a local score, where the
    // bracketed gain must disappear.
    global.SetupGlobal("Ann", 7, 0);
    EXPECT_EQ(ChildText(row, "Score"), "7 (+0)");
    global.SetupLocal("Ann", 4);
    EXPECT_EQ(ChildText(row, "Score"), "4");
}

// Equal totals share a place number ("1., 1., 3."), while the plates keep the colour of their
// row so that tied rows still read apart.
TEST_F(LeaderboardTest, FinalStandingsShareAPlaceOnEqualScoresAndColourByRow) {
    struct Case {
        std::vector<int> Globals;  // seats 1..4
        std::vector<int> Seats;    // rows, top first
        std::vector<std::string> Places;
    };
    const Case cases[] = {
        // Equal scores stand in seat order: of the two 9s seat 1 (A) comes first.
        {{9, 4, 9, 1}, {1, 3, 2, 4}, {"1.", "1.", "3.", "4."}},
        {{5, 5, 5, 2}, {1, 2, 3, 4}, {"1.", "1.", "1.", "4."}},
        {{3, 7, 1, 1}, {2, 1, 3, 4}, {"1.", "2.", "3.", "3."}},
    };
    const Color colours[] = {{1.0f, 0.824f, 0.247f, 1.0f},
                             {0.788f, 0.82f, 0.863f, 1.0f},
                             {0.827f, 0.545f, 0.365f, 1.0f},
                             {0.227f, 0.267f, 0.376f, 1.0f}};
    for (const Case& c : cases) {
        WriteRoster(c.Globals);
        _match.Run(0.2f);
        {
            App::Scope scope(*_app);
            _app->LoadScene("ResultScene");
        }
        _match.Run(0.2f);
        Leaderboard* board = _app->GetScene().FindObjectOfType<Leaderboard>();
        ASSERT_NE(board, nullptr);
        const std::vector<Transform*>& rows = board->GetTransform().Children();
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i) {
            GameObject& row = rows[i]->GetGameObject();
            const int seat = c.Seats[i];
            EXPECT_EQ(ChildText(row, "Place"), c.Places[i]) << "row " << i;
            EXPECT_EQ(ChildText(row, "Nickname"), std::string(1, static_cast<char>('A' + seat - 1)))
                << "row " << i;
            EXPECT_EQ(ChildText(row, "Score"),
                      std::to_string(c.Globals[static_cast<size_t>(seat - 1)]));
            Color colour = row.GetComponent<Image>()->GetColor();
            EXPECT_FLOAT_EQ(colour.r, colours[i].r) << "row " << i;
            EXPECT_FLOAT_EQ(colour.g, colours[i].g) << "row " << i;
            const auto* mark =
                row.GetTransform().Find("Seat")->GetGameObject().GetComponent<Image>();
            EXPECT_EQ(mark->GetColor(), SeatColors::Seat(seat)) << "row " << i;
            const auto* icon =
                row.GetTransform().Find("Icon")->GetGameObject().GetComponent<Image>();
            EXPECT_EQ(icon->Sprite().rfind("skin_", 0), 0u) << "row " << i;
        }
    }
}

// Tied players stand in one order whichever view sorted the roster before: the round's view,
// the match view of the round's leaderboard and the final standings.
TEST_F(LeaderboardTest, TiesKeepOneOrderAcrossViews) {
    App::Scope scope(*_app);
    struct Case {
        const char* Name;
        std::vector<bool> Views;  // true: the round's view
    };
    const Case cases[] = {{"final only", {false}},
                          {"match view, then final", {false, false}},
                          {"round, match, final", {true, false, false}},
                          {"twice each", {true, true, false, false, false}}};
    for (const Case& c : cases) {
        OnlinePlayerList players;
        for (int seat : {3, 1, 4, 2}) {
            auto entry = std::make_shared<OnlinePlayer>();
            entry->ID = static_cast<int16_t>(seat);
            players.push_back(entry);
        }
        // The room holds no scores: every seat ties at 0.
        for (bool local : c.Views) {
            Leaderboard::SortForView(players, local);
        }
        std::vector<int> order;
        for (const auto& player : players) {
            order.push_back(player->ID);
        }
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << c.Name;
    }
}

TEST_F(LeaderboardTest, ResultButtonLeavesTheRoomOnlyAfterABotGame) {
    // The friends pass comes first and keeps the room from SetUp, so the bot pass starts in that
    // same room and is the one that leaves it.
    for (bool botGame : {false, true}) {
        if (!MatchFixture::ClientOf(*_app).InRoom()) {
            _match.CreateRoom(*_app);
        }
        {
            App::Scope scope(*_app);
            GameConnectionMenuController::SetIsBotGame(botGame);
        }
        PressResultButton(botGame);
    }
}

// A game against bots ends with its room: a later match in a room for friends keeps the player
// in the room at its result scene.
TEST_F(LeaderboardTest, ResultButtonOfAFriendsMatchAfterABotGameKeepsTheRoom) {
    // Leaves the room made in SetUp so that the bot room is opened from outside any room.
    _match.LeaveRoom(*_app);
    for (bool botGame : {true, false}) {
        {
            App::Scope scope(*_app);
            if (botGame) {
                // The bot flag is not set by hand in this test. It has to come from opening the
                // bot room and be gone again by the friends pass, or that pass would leave its
                // room.
                ASSERT_TRUE(GameConnectionMenuController::OpenBotRoom());
            }
        }
        if (botGame) {
            // Opening the room only starts the join, so the simulation has to run until the client
            // is in.
            ASSERT_TRUE(_match.RunUntil([&] { return MatchFixture::ClientOf(*_app).InRoom(); }));
        } else {
            _match.CreateRoom(*_app);
        }
        PressResultButton(botGame);
    }
}

}  // namespace
