#include <gtest/gtest.h>

#include <sstream>

#include "app/fourfold/GameSimulation.h"
#include "app/fourfold/HeadlessRunner.h"
#include "match/Constants.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/Network.h"
#include "platform/net/service/ServerAddress.h"
#include "platform/net/wire/Protocol.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"
#include "tests/device/TempFolder.h"

namespace {

HeadlessRunner::Options Short() {
    HeadlessRunner::Options options;
    options.Seed = 3;
    options.AssetRoot = FOURFOLD_ASSETS_DIR;
    options.Only = {"GameScene_ClickRaceShort", "GameScene_GhostRun"};
    return options;
}

// Through the main menu's bots button the match is the one the bot room opened directly
// plays: same rounds, same standings, and the same match length in the room.
// The menu's frames fall a step apart from the direct run's, which changes some seeds' rounds
// (the bots' clicks land a frame apart); this seed's rounds do not depend on it.
TEST(FrontEndRunnerTest, BotsThroughTheMenuPlayTheSameMatch) {
    HeadlessRunner::Options options = Short();
    options.Seed = 5;
    const HeadlessRunner::Report direct = HeadlessRunner(options).Run(nullptr);
    options.FrontEnd = FrontEndPilot::Way::Bots;
    HeadlessRunner runner(options);
    const HeadlessRunner::Report menu = runner.Run(nullptr);
    ASSERT_TRUE(menu.Finished()) << menu.End;
    {
        App::Scope scope(runner.GetApp());
        NetworkRoom* room = Network::CurrentRoom();
        ASSERT_NE(room, nullptr);
        const Value* games = room->CustomProperties().Find(Constants::MaxGameNumberProp);
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(games->AsInteger(), 2);
    }
    // The menu leaves its own objects (the music player) and room settings behind, and its
    // frames fall apart from the direct run's by a step, so only the state digest and the
    // rounds' timings may differ.
    HeadlessRunner::Report same = menu;
    same.Hash = direct.Hash;
    ASSERT_EQ(same.Rounds.size(), direct.Rounds.size());
    for (size_t i = 0; i < same.Rounds.size(); ++i) {
        EXPECT_NEAR(same.Rounds[i].Seconds, direct.Rounds[i].Seconds, 0.1);
        same.Rounds[i].Seconds = direct.Rounds[i].Seconds;
    }
    EXPECT_EQ(HeadlessRunner::ToJson(same), HeadlessRunner::ToJson(direct));
    EXPECT_EQ(menu.Room.size(), 4u);
}

// Without the autopilot the run opens the main menu and leaves it to the person (the game
// window's input): no pilot clicks, frames go on in the menu.
TEST(FrontEndRunnerTest, WithoutTheAutopilotTheMenuWaitsForThePerson) {
    HeadlessRunner::Options options = Short();
    options.FrontEnd = FrontEndPilot::Way::Bots;
    options.UseAutopilot = false;
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start(nullptr)) << runner.GetReport().End;
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_TRUE(runner.Advance()) << runner.GetReport().End;
    }
    App::Scope scope(runner.GetApp());
    EXPECT_EQ(runner.GetApp().GetScene().Name(), "MainMenuScene");
    EXPECT_EQ(Network::CurrentRoom(), nullptr);
    EXPECT_TRUE(runner.GetReport().Room.empty());
}

// The preferences file carries the menu over to the next run, as a person expects of the
// window: the welcome panel only once, the nickname typed at the login prefilled, the sound
// switch as it was left. Without a file (headless runs) nothing is kept.
TEST(FrontEndRunnerTest, PreferencesFileKeepsTheMenuBetweenRuns) {
    TempFolder folder;
    const std::string file = (folder.Path() / "fourfold" / "preferences.json").string();
    struct Run {
        const char* What;
        std::string PreferencesFile;
        bool Welcome;
        std::string Nickname;
        bool Muted;
    };
    const Run runs[] = {
        {"first run", file, true, "", false},
        {"second run", file, false, "Zoe", true},
        {"run without a file", "", true, "", false},
    };
    for (const Run& run : runs) {
        HeadlessRunner::Options options = Short();
        options.FrontEnd = FrontEndPilot::Way::Bots;
        options.UseAutopilot = false;
        options.PreferencesFile = run.PreferencesFile;
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(nullptr)) << run.What;
        App& app = runner.GetApp();
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(runner.Advance()) << runner.GetReport().End;
            }
        };
        auto object = [&](const std::string& path) { return app.GetScene().Find(path); };
        auto shows = [&](const std::string& path) {
            return object(path) != nullptr && object(path)->ActiveInHierarchy();
        };
        auto click = [&](const std::string& path) {
            ASSERT_NE(object(path), nullptr) << path;
            const UiBox box = object(path)->GetComponent<UiRect>()->ScreenBox();
            GameSimulation::InputOf(app).Click(box.Min + box.Size * 0.5f);
            frames(3);
        };
        frames(3);
        EXPECT_EQ(shows("Canvas/WelcomePanel"), run.Welcome) << run.What;
        EXPECT_EQ(shows("Canvas/LoginPanel"), !run.Welcome) << run.What;
        {
            App::Scope scope(app);
            EXPECT_EQ(object("Canvas/SoundToggle")->GetComponent<Toggle>()->IsOn(), run.Muted)
                << run.What;
            EXPECT_EQ(AudioSystem::Of(app).ListenerVolume(), run.Muted ? 0.0f : 1.0f) << run.What;
        }
        if (run.Welcome) {
            click("Canvas/WelcomePanel/ContinueButton");
        }
        const std::string nickname = "Canvas/LoginPanel/NicknameInput";
        EXPECT_EQ(object(nickname)->GetComponent<InputField>()->GetText(), run.Nickname)
            << run.What;
        if (run.Nickname.empty()) {
            click(nickname);
            GameSimulation::InputOf(app).Type("Zoe");
            frames(2);
            click("Canvas/LoginPanel/LoginButton");
            for (int i = 0; i < 90 && !shows("Canvas/JoinPanel"); ++i) {
                frames(1);
            }
            EXPECT_TRUE(shows("Canvas/JoinPanel")) << run.What;
            click("Canvas/SoundToggle");
        }
    }
}

// A room made for friends that nobody joins never starts; the run says so and ends.
TEST(FrontEndRunnerTest, CreateWithoutFriendsEndsWithTheReason) {
    HeadlessRunner::Options options = Short();
    options.FrontEnd = FrontEndPilot::Way::Create;
    options.SceneSeconds = 20.0f;
    std::ostringstream notices;
    options.Notices = &notices;
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    EXPECT_FALSE(report.Finished());
    EXPECT_EQ(notices.str(), "room " + report.Room + "\n");
    EXPECT_NE(report.End.find("did not begin"), std::string::npos) << report.End;
}

// A nickname that the login refuses ends the run with the login's message.
TEST(FrontEndRunnerTest, RefusedNicknameEndsWithTheLoginsMessage) {
    HeadlessRunner::Options options = Short();
    options.FrontEnd = FrontEndPilot::Way::Bots;
    options.Nickname = "L0s3r";
    const HeadlessRunner::Report report = HeadlessRunner(options).Run(nullptr);
    EXPECT_FALSE(report.Finished());
    EXPECT_EQ(report.End, "the login said: Please choose a friendlier nickname.");
}

TEST(FrontEndRunnerTest, ServerAddresses) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
    };
    for (const Case& c :
         {Case{"127.0.0.1:27960", true, "127.0.0.1", 27960},
          Case{"game.example:1", true, "game.example", 1}, Case{"host:0", false, "", 0},
          Case{"host:65536", false, "", 0}, Case{":27960", false, "", 0},
          Case{"host:", false, "", 0}, Case{"host", true, "host", protocol::DefaultPort},
          Case{"", false, "", 0}, Case{"host:12a", false, "", 0}}) {
        const auto parsed = ServerAddress::ParseRoomServer(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed->Host, c.host);
            EXPECT_EQ(parsed->Port, c.port);
        }
    }
}

}  // namespace
