#include <functional>

#include "lobby/GameConnectionMenuController.h"

#include <algorithm>
#include <map>
#include <vector>

#include "lobby/BotLevelChooser.h"
#include "lobby/RoomCodeSequence.h"
#include "lobby/RoomListingCell.h"
#include "lobby/RoomListingsMenu.h"
#include "lobby/SessionController.h"
#include "platform/engine/EntropySource.h"
#include "platform/net/client/Network.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/lobby/MenuFixture.h"

namespace {

using MatchmakingTest = MenuFixture;

std::string RoomOf(App& app) {
    NetworkRoom* room = GameSimulation::ClientOf(app).CurrentRoom();
    return room != nullptr ? room->Name() : "";
}

// Create for friends, then join by the code typed in lower case: both in the room, the room
// panel shown, and each remembers the other as the friend.
TEST_F(MatchmakingTest, CreateAndJoinByCode) {
    App& host = AddClient("host");
    App& guest = AddClient("guest");
    LogIn(host, "Host");
    LogIn(guest, "Guest");
    Click(host, "Canvas/JoinPanel/CreateButton");
    EXPECT_EQ(TextOf(host, "Canvas/JoinPanel/CreateButton/Label"), "Creating...");
    ASSERT_TRUE(RunUntil([&] { return Shows(host, "Canvas/RoomPanel"); }));
    const std::string code = RoomOf(host);
    ASSERT_EQ(code.size(), 4u);
    EXPECT_GE(code, "1000");
    EXPECT_LE(code, "9999");
    {
        App::Scope scope(host);
        EXPECT_FALSE(GameConnectionMenuController::IsBotGame());
    }
    Type(guest, "Canvas/JoinPanel/RoomCodeInput", code);
    Click(guest, "Canvas/JoinPanel/ConnectButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(guest, "Canvas/RoomPanel"); }));
    EXPECT_EQ(RoomOf(guest), code);
    App::Scope scope(guest);
    EXPECT_EQ(Preferences::Of(guest).GetString(SessionController::FriendIdKey),
              Client(host).LocalPlayer().UserId());
}

// The typed code is upper-cased; an empty code does nothing; a failed join restores the
// connect button.
TEST_F(MatchmakingTest, JoinByCodeCases) {
    App& host = AddClient("host");
    App& guest = AddClient("guest");
    LogIn(host, "Host");
    LogIn(guest, "Guest");
    {
        App::Scope scope(host);
        Client(host).CreateRoom("AB12", GameConnectionMenuController::GenerateRoomOptions());
    }
    ASSERT_TRUE(RunUntil([&] { return Client(host).InRoom(); }));
    const std::string connect = "Canvas/JoinPanel/ConnectButton";
    Click(guest, connect);
    EXPECT_EQ(TextOf(guest, connect + "/Label"), "Join");
    EXPECT_TRUE(Find(guest, connect)->GetComponent<Button>()->Interactable());

    // The code box says what it is for until the person types into it.
    const auto hint = [&] {
        return Find(guest, "Canvas/JoinPanel/RoomCodeInput/Hint")->GetComponent<Text>()->Enabled();
    };
    EXPECT_TRUE(hint());
    Type(guest, "Canvas/JoinPanel/RoomCodeInput", "9999");
    EXPECT_FALSE(hint());
    Click(guest, connect);
    ASSERT_TRUE(
        RunUntil([&] { return Find(guest, connect)->GetComponent<Button>()->Interactable(); }));
    EXPECT_EQ(TextOf(guest, connect + "/Label"), "Join");
    EXPECT_FALSE(Client(guest).InRoom());
    Click(guest, "Canvas/Popup/Box/CloseButton");  // it said why

    {
        App::Scope scope(guest);
        Find(guest, "Canvas/JoinPanel/RoomCodeInput")->GetComponent<InputField>()->SetText("ab12");
    }
    Click(guest, connect);
    ASSERT_TRUE(RunUntil([&] { return Client(guest).InRoom(); }));
    EXPECT_EQ(RoomOf(guest), "AB12");
}

// Name clashes are retried over the whole code space; only when every code was tried do the
// buttons come back with a message that says why.
TEST_F(MatchmakingTest, NameClashRetriesRunOut) {
    App& app = AddClient("clash");
    LogIn(app, "Clash");
    Click(app, "Canvas/JoinPanel/CreateButton");
    App::Scope scope(app);
    auto* menu = Find(app, JoinPanel)->GetComponent<GameConnectionMenuController>();
    auto* create = Find(app, "Canvas/JoinPanel/CreateButton")->GetComponent<Button>();
    // The answers to the retries' own requests come only with the next frame.
    for (int i = 1; i < RoomCodeSequence::Count; ++i) {
        menu->OnCreateRoomFailed(ErrorCode::GameIdAlreadyExists, "A game with that name exists");
        ASSERT_FALSE(create->Interactable()) << i;
    }
    EXPECT_FALSE(Shows(app, "Canvas/Popup/Box"));
    menu->OnCreateRoomFailed(ErrorCode::GameIdAlreadyExists, "A game with that name exists");
    EXPECT_TRUE(create->Interactable());
    EXPECT_EQ(TextOf(app, "Canvas/JoinPanel/CreateButton/Label"),
              Localisation::Of(app).Get("create-game"));
    EXPECT_TRUE(Shows(app, "Canvas/Popup/Box"));
    EXPECT_EQ(TextOf(app, "Canvas/Popup/Box/Message"),
              Localisation::Of(app).Get("room-error-no-free-name"));
}

// Rooms already hold the first codes that the creator will try: it walks on past every one of
// them to a free code and lands in a room of its own.
TEST_F(MatchmakingTest, NameClashesWalkOnToAFreeCode) {
    App& app = AddClient("late");
    LogIn(app, "Late");
    std::vector<std::string> taken;
    {
        // The same seeded source as the app's, so this sequence is the one its click starts.
        EntropySource preview = EntropySource::Of(app);
        RoomCodeSequence codes(preview);
        for (int i = 0; i < 30; ++i) {
            taken.push_back(codes.Next());
        }
    }
    for (const std::string& code : taken) {
        App& owner = _game.AddClient("owner " + code);
        App::Scope scope(owner);
        Client(owner).ConnectUsingSettings();
        ASSERT_TRUE(RunUntil([&] { return Client(owner).IsConnectedAndReady(); }));
        Client(owner).CreateRoom(code, GameConnectionMenuController::GenerateRoomOptions());
        ASSERT_TRUE(RunUntil([&] { return Client(owner).InRoom(); })) << code;
    }
    Click(app, "Canvas/JoinPanel/CreateButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(app, "Canvas/RoomPanel"); }));
    const std::string code = RoomOf(app);
    EXPECT_EQ(std::find(taken.begin(), taken.end(), code), taken.end()) << code;
    EXPECT_EQ(Client(app).CurrentRoom()->PlayerCount(), 1);
    EXPECT_FALSE(Shows(app, "Canvas/Popup/Box"));
}

// Three strangers pressing "play online" end up in one room, each on the room panel.
TEST_F(MatchmakingTest, RandomMatchmakingOfThreeHumans) {
    std::vector<App*> apps;
    for (const char* name : {"Ann", "Ben", "Cat"}) {
        apps.push_back(&AddClient(name));
        LogIn(*apps.back(), name);
    }
    for (App* app : apps) {
        Click(*app, "Canvas/JoinPanel/RandomButton");
        ASSERT_TRUE(RunUntil([&] { return Shows(*app, "Canvas/RoomPanel"); })) << app->Name();
    }
    for (App* app : apps) {
        EXPECT_EQ(RoomOf(*app), RoomOf(*apps.front()));
        EXPECT_EQ(Client(*app).CurrentRoom()->PlayerCount(), 3);
    }
}

// The bots button opens a room, closes it to others and goes straight to the loading scene.
TEST_F(MatchmakingTest, PlayWithBotsLoadsTheLoadingScene) {
    App& app = AddClient("solo");
    LogIn(app, "Solo");
    Click(app, "Canvas/JoinPanel/BotsButton");
    ASSERT_TRUE(RunUntil([&] { return app.GetScene().Name() == "StartingGameLoadingScene"; }));
    App::Scope scope(app);
    EXPECT_TRUE(GameConnectionMenuController::IsBotGame());
    EXPECT_FALSE(Client(app).CurrentRoom()->IsOpen());
    EXPECT_FALSE(Client(app).CurrentRoom()->IsVisible());
}

// The join panel's bot level: the chosen button is lit, "Play with bots" plays at it, the menu
// opened again shows it, and a room made for friends starts at it (its chooser shows it too).
TEST_F(MatchmakingTest, BotLevelIsChosenOnTheMenuAndRemembered) {
    App& app = AddClient("solo");
    LogIn(app, "Solo");
    const std::map<BotLevel, std::string> buttons = {{BotLevel::Easy, "BotsEasy"},
                                                     {BotLevel::Normal, "BotsNormal"},
                                                     {BotLevel::Hard, "BotsHard"}};
    auto lit = [&](const std::string& panel) {
        std::vector<BotLevel> levels;
        for (const auto& [level, name] : buttons) {
            if (Find(app, panel + "/" + name)->GetComponent<Image>()->GetColor() ==
                BotLevelChooser::Chosen) {
                levels.push_back(level);
            }
        }
        return levels;
    };
    EXPECT_EQ(lit(JoinPanel), std::vector{BotLevel::Normal});  // nothing chosen yet
    for (BotLevel level : {BotLevel::Hard, BotLevel::Easy}) {
        SCOPED_TRACE(BotLevelName(level));
        Click(app, std::string(JoinPanel) + "/" + buttons.at(level));
        EXPECT_EQ(lit(JoinPanel), std::vector{level});
        Click(app, "Canvas/JoinPanel/BotsButton");
        ASSERT_TRUE(RunUntil([&] { return app.GetScene().Name() == "StartingGameLoadingScene"; }));
        App::Scope scope(app);
        EXPECT_EQ(RoomBotLevel(), level);
        GameConnectionMenuController::LeaveRoom();
        ASSERT_TRUE(RunUntil([&] { return !Network::InRoom(); }));
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
        ASSERT_TRUE(RunUntil([&] { return Shows(app, JoinPanel); }));
        EXPECT_EQ(lit(JoinPanel), std::vector{level});
    }
    Click(app, "Canvas/JoinPanel/CreateButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(app, "Canvas/RoomPanel"); }));
    Click(app, "Canvas/RoomPanel/GamesButton");
    EXPECT_EQ(lit("Canvas/RoomPanel/GamesChooser"), std::vector{BotLevel::Easy});
}

// Rows follow the lobby's updates: one per room name, updated in place, removed when gone; a
// removal of an unknown room is ignored.
TEST_F(MatchmakingTest, RoomListRowsAreUpdatedAndRemoved) {
    App& app = AddClient("lister");
    LogIn(app, "Lister");
    App::Scope scope(app);
    auto* menu = Find(app, JoinPanel)->GetComponent<RoomListingsMenu>();
    auto labels = [&] {
        std::vector<std::string> out;
        for (RoomListingCell* row : menu->Rows()) {
            out.push_back(row->GetGameObject().GetComponentInChildren<Text>()->GetText());
        }
        return out;
    };
    menu->OnRoomListUpdate({{"4821", 2, 4}, {"1000", 1, 4}, {"7777", 0, 0, true, true}});
    EXPECT_EQ(labels(), (std::vector<std::string>{"4821 (2/4 players)", "1000 (1/4 players)"}));
    menu->OnRoomListUpdate({{"4821", 3, 4}});
    EXPECT_EQ(labels(), (std::vector<std::string>{"4821 (3/4 players)", "1000 (1/4 players)"}));
    menu->OnRoomListUpdate({{"4821", 0, 0, true, true}});
    Run(Frame);
    EXPECT_EQ(labels(), (std::vector<std::string>{"1000 (1/4 players)"}));
}

// The friend search asks for the remembered friend and joins the friend's room; with no
// remembered friend it asks nothing and stays out.
TEST_F(MatchmakingTest, FriendSearchJoinsTheRememberedFriendsRoom) {
    App& host = AddClient("host");
    LogIn(host, "Host");
    {
        App::Scope scope(host);
        Client(host).CreateRoom("5555", GameConnectionMenuController::GenerateRoomOptions());
    }
    ASSERT_TRUE(RunUntil([&] { return Client(host).InRoom(); }));
    for (bool remembered : {false, true}) {
        App& friendApp = AddClient(remembered ? "remembers" : "forgot");
        {
            App::Scope scope(friendApp);
            Preferences::Of(friendApp).SetString(
                SessionController::FriendIdKey,
                remembered ? Client(host).LocalPlayer().UserId() : "");
        }
        LogIn(friendApp, "Friend");
        // The search runs when the list shows (here: when the join panel opens).
        {
            App::Scope scope(friendApp);
            Find(friendApp, JoinPanel)->SetActive(false);
            Find(friendApp, JoinPanel)->SetActive(true);
        }
        RunUntil([&] { return Client(friendApp).InRoom(); }, 2.0f);
        EXPECT_EQ(Client(friendApp).InRoom(), remembered);
        if (remembered) {
            EXPECT_EQ(RoomOf(friendApp), "5555");
        }
    }
}

// A failed join says why in a pop-up: a full room, a closed one, an unknown code, a room of
// the list that went away.
TEST_F(MatchmakingTest, FailedJoinSaysWhy) {
    App& host = AddClient("host");
    App& guest = AddClient("guest");
    LogIn(host, "Host");
    LogIn(guest, "Guest");
    struct Case {
        const char* What;
        std::function<void()> Prepare;
        std::function<void()> Join;
        const char* Key;
    };
    auto create = [&](const char* name, RoomOptions options) {
        App::Scope scope(host);
        Client(host).CreateRoom(name, options);
        ASSERT_TRUE(RunUntil([&] { return Client(host).InRoom(); }));
    };
    auto leave = [&] {
        App::Scope scope(host);
        if (Client(host).InRoom()) {
            Client(host).LeaveRoom();
        }
        RunUntil([&] { return !Client(host).InRoom() && Client(host).IsConnectedAndReady(); });
    };
    auto byCode = [&](const char* code) {
        return [&, code] {
            {
                App::Scope scope(guest);
                Find(guest, "Canvas/JoinPanel/RoomCodeInput")
                    ->GetComponent<InputField>()
                    ->SetText("");
            }
            Type(guest, "Canvas/JoinPanel/RoomCodeInput", code);
            Click(guest, "Canvas/JoinPanel/ConnectButton");
        };
    };
    RoomOptions full = GameConnectionMenuController::GenerateRoomOptions();
    full.MaxPlayers = 1;
    const Case cases[] = {
        {"full", [&] { create("2001", full); }, byCode("2001"), "room-error-full"},
        {"closed",
         [&] {
             create("2002", GameConnectionMenuController::GenerateRoomOptions());
             App::Scope scope(host);
             Client(host).CurrentRoom()->SetIsOpen(false);
         },
         byCode("2002"), "room-error-closed"},
        {"unknown code", [] {}, byCode("2003"), "room-error-not-found"},
        {"gone from the list",
         [&] { create("2004", GameConnectionMenuController::GenerateRoomOptions()); },
         [&] {
             ASSERT_TRUE(RunUntil([&] {
                 App::Scope scope(guest);
                 return !Find(guest, JoinPanel)->GetComponent<RoomListingsMenu>()->Rows().empty();
             }));
             App::Scope scope(guest);
             RoomListingCell* row =
                 Find(guest, JoinPanel)->GetComponent<RoomListingsMenu>()->Rows().front();
             {
                 App::Scope hostScope(host);
                 Client(host).LeaveRoom();  // the room goes before the join arrives
             }
             row->JoinClicked();
         },
         "room-error-not-found"},
    };
    for (const Case& c : cases) {
        c.Prepare();
        Run(5 * Frame);
        c.Join();
        ASSERT_TRUE(RunUntil([&] { return Shows(guest, "Canvas/Popup/Box"); })) << c.What;
        App::Scope scope(guest);
        EXPECT_EQ(TextOf(guest, "Canvas/Popup/Box/Message"), Localisation::Of(guest).Get(c.Key))
            << c.What;
        EXPECT_FALSE(Client(guest).InRoom()) << c.What;
        Click(guest, "Canvas/Popup/Box/CloseButton");
        EXPECT_FALSE(Shows(guest, "Canvas/Popup/Box")) << c.What;
        leave();
    }
}

// "Open to strangers" starts off, so a room made with Create game is private; switched on, the
// next room is listed, and the choice is still on when the menu opens again.
TEST_F(MatchmakingTest, CreatedRoomsArePrivateUnlessOpenedAndTheChoiceIsRemembered) {
    App& host = AddClient("host");
    LogIn(host, "Host");
    const std::string toggle = "Canvas/JoinPanel/VisibleToggle";
    struct Case {
        bool SwitchOn;
        bool Visible;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        if (c.SwitchOn) {
            Click(host, toggle);
        }
        Click(host, "Canvas/JoinPanel/CreateButton");
        ASSERT_TRUE(RunUntil([&] { return Shows(host, "Canvas/RoomPanel"); }));
        EXPECT_EQ(Client(host).CurrentRoom()->IsVisible(), c.Visible);
        Click(host, "Canvas/RoomPanel/LeaveButton");
        ASSERT_TRUE(RunUntil([&] { return Shows(host, JoinPanel); }));
    }
    App::Scope scope(host);
    ASSERT_TRUE(host.LoadSceneNow("MainMenuScene"));
    EXPECT_TRUE(Find(host, toggle)->GetComponent<Toggle>()->IsOn());
}

// The friend search runs once per login: a guest who leaves the friend's room, or is kicked
// from it and logs in again, is not pulled back in, and the room list does not offer the room
// that kicked the player.
TEST_F(MatchmakingTest, FriendSearchRunsOncePerLoginAndNeverLeadsBackAfterAKick) {
    App& host = AddClient("host");
    LogIn(host, "Host");
    Click(host, "Canvas/JoinPanel/VisibleToggle");  // listed, so the room list could offer it
    Click(host, "Canvas/JoinPanel/CreateButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(host, "Canvas/RoomPanel"); }));
    const std::string room = RoomOf(host);
    App& guest = AddClient("guest");
    {
        App::Scope scope(guest);
        Preferences::Of(guest).SetString(SessionController::FriendIdKey,
                                         Client(host).LocalPlayer().UserId());
    }
    LogIn(guest, "Guest");
    ASSERT_TRUE(RunUntil([&] { return RoomOf(guest) == room; }));
    auto listed = [&] {
        App::Scope scope(guest);
        for (RoomListingCell* row :
             Find(guest, JoinPanel)->GetComponent<RoomListingsMenu>()->Rows()) {
            if (row->Room().Name == room) {
                return true;
            }
        }
        return false;
    };
    // Leave: back on the join panel, and it stays there; the room is offered in the list.
    Click(guest, "Canvas/RoomPanel/LeaveButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(guest, JoinPanel); }));
    Run(2.0f);
    EXPECT_FALSE(Client(guest).InRoom()) << "the friend search pulled the guest back in";
    EXPECT_TRUE(listed());
    // Kicked, then logged in again: the search does not lead back, nor does the list.
    Click(guest, "Canvas/JoinPanel/ConnectButton");  // nothing typed: nothing happens
    {
        App::Scope scope(guest);
        Client(guest).JoinRoom(room);
    }
    ASSERT_TRUE(RunUntil([&] { return RoomOf(guest) == room; }));
    Run(5 * Frame);
    {
        App::Scope scope(host);
        for (NetworkPlayer* player : Network::PlayerListOthers()) {
            Client(host).CloseConnection(*player);
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(guest, "Canvas/LoginPanel"); }));
    {
        // Forgotten too, so that a later run does not lead back either.
        App::Scope scope(guest);
        EXPECT_EQ(Preferences::Of(guest).GetString(SessionController::FriendIdKey), "");
    }
    Click(guest, "Canvas/LoginPanel/LoginButton");
    ASSERT_TRUE(RunUntil([&] { return Shows(guest, JoinPanel); }));
    Run(2.0f);
    EXPECT_FALSE(Client(guest).InRoom()) << "the kicked guest was let back in";
    EXPECT_FALSE(listed());
}

}  // namespace
