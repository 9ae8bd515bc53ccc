#include <initializer_list>

#include "lobby/CurrentRoomMenu.h"
#include "lobby/PlayerListingCell.h"
#include "lobby/PlayerListingsMenu.h"
#include "match/AwayMark.h"
#include "match/BotLevel.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/device/Device.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/lobby/MenuFixture.h"
#include "tests/support/AwayLink.h"

namespace {

constexpr const char* Room = "Canvas/RoomPanel";
constexpr const char* Start = "Canvas/RoomPanel/StartButton";
constexpr const char* Ready = "Canvas/RoomPanel/ReadyButton";

// Players who met by room code on the room screen: the host made the room, the guests joined.
class RoomScreenTest : public MenuFixture {
protected:
    // The host and `guests` other players, all on the room panel of one room.
    void Gather(int guests) {
        _host = &AddClient("host");
        LogIn(*_host, "Host");
        Click(*_host, "Canvas/JoinPanel/CreateButton");
        ASSERT_TRUE(RunUntil([&] { return Shows(*_host, Room); }));
        for (int i = 0; i < guests; ++i) {
            AddGuest("Guest" + std::to_string(i + 1));
        }
        Run(5 * Frame);
    }
    App& AddGuest(const std::string& name, std::unique_ptr<ClientTransport> transport = nullptr) {
        App& guest = AddClient(name, true, std::move(transport));
        LogIn(guest, name);
        Type(guest, "Canvas/JoinPanel/RoomCodeInput", Client(*_host).CurrentRoom()->Name());
        Click(guest, "Canvas/JoinPanel/ConnectButton");
        EXPECT_TRUE(RunUntil([&] { return Shows(guest, Room); }));
        Run(5 * Frame);
        _guests.push_back(&guest);
        return guest;
    }
    // `master` presses Start with one short mini-game to play (ClickRaceShort).
    void StartClickRace(App& master) {
        {
            App::Scope scope(master);
            StartGameLoadingScreenController::SetScenePlaylist({"GameScene_ClickRaceShort"});
        }
        Click(master, Start);
    }
    // On each of `apps`, a row shows its kick button only on `master`'s screen and never on
    // the master's own row.
    void ExpectKickButtonsOnlyAt(App& master, std::initializer_list<App*> apps) {
        for (App* app : apps) {
            App::Scope scope(*app);
            for (PlayerListingCell* row : Rows(*app)) {
                const bool own = row->Actor() == Client(*app).LocalPlayer().ActorNumber();
                EXPECT_EQ(row->GetGameObject()
                              .GetTransform()
                              .Find("KickButton")
                              ->GetGameObject()
                              .ActiveSelf(),
                          app == &master && !own)
                    << app->Name();
            }
        }
    }
    bool StartOperable() { return Find(*_host, Start)->GetComponent<Button>()->Operable(); }
    std::vector<PlayerListingCell*> Rows(App& app) {
        return Find(app, "Canvas/RoomPanel/PlayerList")
            ->GetComponent<PlayerListingsMenu>()
            ->PlayerCells();
    }

    App* _host = nullptr;
    std::vector<App*> _guests;
};

TEST_F(RoomScreenTest, MasterSeesStartAndOthersSeeReady) {
    Gather(1);
    App& guest = *_guests[0];
    EXPECT_TRUE(Shows(*_host, Start));
    EXPECT_FALSE(Shows(*_host, Ready));
    EXPECT_FALSE(Shows(guest, Start));
    EXPECT_TRUE(Shows(guest, Ready));
    const std::string code = Client(*_host).CurrentRoom()->Name();
    EXPECT_EQ(TextOf(guest, "Canvas/RoomPanel/RoomCode"), "<size=20>Room code:</size> " + code);
    Click(guest, "Canvas/RoomPanel/CopyCodeButton");
    {
        App::Scope scope(guest);
        EXPECT_EQ(Device::Of(guest).GetClipboard(), code);
    }
    // Ready flips the label, the colour and the row on every client.
    App::Scope scope(guest);
    EXPECT_EQ(TextOf(guest, Ready + std::string("/Label")), Localisation::Of(guest).Get("ready"));
    Click(guest, Ready);
    EXPECT_EQ(TextOf(guest, Ready + std::string("/Label")), Localisation::Of(guest).Get("cancel"));
    EXPECT_EQ(Find(guest, Ready)->GetComponent<Image>()->GetColor(),
              CurrentRoomMenu::ReadyButtonReadyColor);
    Run(5 * Frame);
    for (App* app : {_host, &guest}) {
        for (PlayerListingCell* row : Rows(*app)) {
            EXPECT_TRUE(row->IsReady()) << app->Name() << " row " << row->Actor();
        }
    }
    // Shown again, the ready button starts not ready although the property is still true.
    Find(guest, Room)->SetActive(false);
    Find(guest, Room)->SetActive(true);
    EXPECT_EQ(TextOf(guest, Ready + std::string("/Label")), Localisation::Of(guest).Get("ready"));
    EXPECT_EQ(Find(guest, Ready)->GetComponent<Image>()->GetColor(),
              CurrentRoomMenu::ReadyButtonNotReadyColor);
}

// The start button's cases: alone it is interactable but starts nothing; a late joiner after
// everyone was ready leaves it interactable, and pressing it starts nothing until that player
// is ready too.
TEST_F(RoomScreenTest, StartButtonCases) {
    Gather(0);
    EXPECT_TRUE(StartOperable());
    Click(*_host, Start);
    Run(5 * Frame);
    EXPECT_EQ(_host->GetScene().Name(), "MainMenuScene");

    App& first = AddGuest("First");
    EXPECT_TRUE(StartOperable());  // joining does not refresh it
    Click(first, Ready);
    Run(5 * Frame);
    EXPECT_TRUE(StartOperable());
    App& late = AddGuest("Late");
    EXPECT_TRUE(StartOperable());
    Click(*_host, Start);
    Run(5 * Frame);
    EXPECT_EQ(_host->GetScene().Name(), "MainMenuScene");
    Click(late, Ready);
    Click(late, Ready);
    Run(5 * Frame);
    EXPECT_FALSE(StartOperable());
    Click(late, Ready);
    ASSERT_TRUE(RunUntil([&] { return StartOperable(); }));
    StartClickRace(*_host);
    ASSERT_TRUE(RunUntil([&] {
        return late.GetScene().Name() == "StartingGameLoadingScene" ||
               late.GetScene().Name() == "GameScene_ClickRaceShort";
    }));
    App::Scope scope(*_host);
    EXPECT_FALSE(Client(*_host).CurrentRoom()->IsOpen());
    EXPECT_FALSE(Client(*_host).CurrentRoom()->IsVisible());
}

// Only the master sees kick buttons, never on its own row; a kicked player lands on the login
// panel, and the master's list loses the row.
TEST_F(RoomScreenTest, MasterKicksAPlayer) {
    Gather(2);
    App& kicked = *_guests[0];
    ExpectKickButtonsOnlyAt(*_host, {_host, _guests[0], _guests[1]});
    const int actor = Client(kicked).LocalPlayer().ActorNumber();
    {
        App::Scope scope(*_guests[1]);
        for (PlayerListingCell* row : Rows(*_guests[1])) {
            row->KickClicked();  // a non-master's kick does nothing
        }
    }
    Run(10 * Frame);
    EXPECT_TRUE(Client(kicked).InRoom());
    {
        App::Scope scope(*_host);
        for (PlayerListingCell* row : Rows(*_host)) {
            if (row->Actor() == actor) {
                Click(*_host,
                      row->GetGameObject().GetTransform().Find("KickButton")->GetGameObject());
                break;
            }
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(kicked, "Canvas/LoginPanel"); }));
    EXPECT_EQ(TextOf(kicked, "Canvas/LoginPanel/LoginButton/Label"), "Ok");
    Run(5 * Frame);
    EXPECT_EQ(Rows(*_host).size(), 2u);
    EXPECT_EQ(Client(*_host).CurrentRoom()->PlayerCount(), 2);
}

// A guest whose connection is lost shows as away on the room screen, which goes on (the room
// screen does not pause), and plainly again once it has taken its seat back.
TEST_F(RoomScreenTest, ALostGuestShowsAsAwayUntilItIsBack) {
    Gather(0);
    std::unique_ptr<ClientTransport> transport = _game.Network().CreateClient();
    const ClientTransport& link = *transport;
    App& guest = AddGuest("Guest1", std::move(transport));
    // The guest's name as the host's room screen shows it.
    const auto shownName = [&] {
        for (Text* text : _host->GetScene().FindObjectsOfType<Text>()) {
            if (text->GetText().starts_with("Guest1") &&
                text->GetGameObject().ActiveInHierarchy()) {
                return text->GetText();
            }
        }
        return std::string("<no row>");
    };
    EXPECT_EQ(shownName(), "Guest1");
    _game.Network().DropClient(link);
    bool hostPaused = false;
    ASSERT_TRUE(RunUntil([&] {
        hostPaused = hostPaused || _host->IsPaused();
        return shownName() == AwayMark::Name("Guest1", true);
    }));
    ASSERT_TRUE(RunUntil([&] {
        hostPaused = hostPaused || _host->IsPaused();
        return shownName() == "Guest1";
    }));
    EXPECT_FALSE(hostPaused);
    EXPECT_TRUE(Client(guest).InRoom());
    EXPECT_TRUE(Shows(guest, Room));
}

// The master cannot start while a member is away: the start button waits until the member is
// back, or gone once the room gave its seat up, and a start asked for meanwhile does nothing.
TEST_F(RoomScreenTest, TheStartWaitsWhileAMemberIsAway) {
    Gather(1);
    auto owned = std::make_unique<AwayLink>(_game.Network().CreateClient());
    AwayLink& link = *owned;
    App& away = AddGuest("Guest2", std::move(owned));
    for (App* guest : _guests) {
        Click(*guest, Ready);
    }
    Button& start = *Find(*_host, Start)->GetComponent<Button>();
    ASSERT_TRUE(RunUntil([&] { return start.Operable(); }));
    const auto seatOfAway = [&] {
        return Client(*_host).CurrentRoom()->GetPlayer(Client(away).LocalActor());
    };
    const auto cut = [&] {
        link.Away = true;
        _game.Network().DropClient(link.Inner());
        ASSERT_TRUE(RunUntil([&] { return seatOfAway() && seatOfAway()->IsInactive(); }));
        Run(3 * Frame);
    };

    cut();
    EXPECT_FALSE(start.Operable());
    {
        App::Scope scope(*_host);
        _host->GetScene().FindObjectOfType<CurrentRoomMenu>()->StartClicked();
    }
    Run(10 * Frame);
    EXPECT_EQ(_host->GetScene().Name(), "MainMenuScene");
    EXPECT_TRUE(Shows(*_host, Room));

    link.Away = false;
    EXPECT_TRUE(RunUntil([&] { return start.Operable(); })) << "the member is back";

    cut();
    EXPECT_FALSE(start.Operable());
    ASSERT_TRUE(RunUntil([&] { return seatOfAway() == nullptr; }, 35.0f));
    EXPECT_TRUE(RunUntil([&] { return start.Operable(); })) << "the member is gone";
    StartClickRace(*_host);
    EXPECT_TRUE(RunUntil([&] { return _host->GetScene().Name() != "MainMenuScene"; }));
}

// The master leaving the room screen makes the next member master at once: it sees the start
// button and the kick buttons, and can start the match with the other one.
TEST_F(RoomScreenTest, NewMasterGetsTheMastersControlsAndCanStart) {
    Gather(2);
    App& heir = *_guests[0];
    App& other = *_guests[1];
    Click(other, Ready);
    Click(*_host, "Canvas/RoomPanel/LeaveButton");
    ASSERT_TRUE(RunUntil([&] { return Client(heir).CurrentRoom()->PlayerCount() == 2; }));
    Run(5 * Frame);
    ASSERT_TRUE(Client(heir).IsMasterClient());
    EXPECT_TRUE(Shows(heir, Start));
    EXPECT_FALSE(Shows(heir, Ready));
    EXPECT_TRUE(Shows(other, Ready));
    ExpectKickButtonsOnlyAt(heir, {&heir, &other});
    ASSERT_TRUE(RunUntil([&] { return Find(heir, Start)->GetComponent<Button>()->Operable(); }));
    StartClickRace(heir);
    for (App* app : {&heir, &other}) {
        EXPECT_TRUE(RunUntil([&] { return app->GetScene().Name() != "MainMenuScene"; }))
            << app->Name();
    }
}

// Two humans who met by code, with a skin and a games choice, play into the first round with
// two bots; when one leaves mid-match the other is back on the room panel with the message.
TEST_F(RoomScreenTest, CreateJoinPlayAndAPlayerLeaves) {
    Gather(1);
    App& guest = *_guests[0];
    Click(guest, "Canvas/RoomPanel/SkinButton");
    ASSERT_TRUE(Shows(guest, "Canvas/RoomPanel/SkinChooser"));
    Click(guest, "Canvas/RoomPanel/SkinChooser/Skin2");
    EXPECT_FALSE(Shows(guest, "Canvas/RoomPanel/SkinChooser"));
    // The chosen hero shows at once in the preview, and in the guest's row on both screens.
    Run(5 * Frame);
    EXPECT_EQ(Find(guest, "Canvas/RoomPanel/SkinPreview")->GetComponent<Image>()->Sprite(),
              "skin_sky");
    for (App* app : {_host, &guest}) {
        App::Scope scope(*app);
        for (PlayerListingCell* row : Rows(*app)) {
            const bool guestRow = row->Actor() == Client(guest).LocalPlayer().ActorNumber();
            EXPECT_EQ(row->GetGameObject()
                              .GetTransform()
                              .Find("Icon")
                              ->GetGameObject()
                              .GetComponent<Image>()
                              ->Sprite() == "skin_sky",
                      guestRow)
                << app->Name();
        }
    }
    Click(guest, "Canvas/RoomPanel/GamesButton");
    EXPECT_FALSE(Shows(guest, "Canvas/RoomPanel/GamesChooser"));  // the master's choice
    Click(*_host, "Canvas/RoomPanel/GamesButton");
    Click(*_host, "Canvas/RoomPanel/GamesChooser/Games3");
    Click(*_host, "Canvas/RoomPanel/GamesButton");
    Click(*_host, "Canvas/RoomPanel/GamesChooser/BotsHard");
    EXPECT_FALSE(Shows(*_host, "Canvas/RoomPanel/GamesChooser"));
    Click(guest, Ready);
    ASSERT_TRUE(RunUntil([&] { return StartOperable(); }));
    StartClickRace(*_host);
    for (App* app : {_host, &guest}) {
        ASSERT_TRUE(
            RunUntil([&] { return app->GetScene().Name() == "GameScene_ClickRaceShort"; }, 20.0f))
            << app->Name() << " is in " << app->GetScene().Name();
    }
    {
        App::Scope scope(guest);
        NetworkRoom* room = Client(guest).CurrentRoom();
        EXPECT_EQ(room->CustomProperties().Find(Constants::MaxGameNumberProp)->AsInteger(), 3);
        EXPECT_EQ(RoomBotLevel(), BotLevel::Hard);
        EXPECT_EQ(
            Client(guest).LocalPlayer().CustomProperties().Find(Constants::PlayerSkin)->AsInteger(),
            2);
        guest.GetScene().FindObjectOfType<GameController>()->Leave();
    }
    ASSERT_TRUE(RunUntil([&] { return _host->GetScene().Name() == "MainMenuScene"; }));
    Run(Frame);
    EXPECT_TRUE(Shows(*_host, Room));
    EXPECT_TRUE(Shows(*_host, "Canvas/Popup/Box"));
    EXPECT_TRUE(Shows(guest, "Canvas/JoinPanel"));
}

}  // namespace
