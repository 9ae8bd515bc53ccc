/*
 * Drives the main menu through clicks and keys to test the skin given for an advertisement and the
 * saving of screenshots. Both fixtures build on MenuFixture: a client App is added, its services
 * are installed with scripted or headless backends, and only then is the menu scene loaded. Calls
 * that depend on the current App run inside an App::Scope. Effects of input show up some frames
 * later, so the tests run frames between acting and checking.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "lobby/HeroSkinPreviewController.h"
#include "lobby/MyScreenCapture.h"
#include "lobby/SessionController.h"
#include "lobby/TestAds.h"
#include "match/Constants.h"
#include "platform/device/Device.h"
#include "platform/device/HeadlessDeviceBackend.h"
#include "platform/engine/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/ScriptedAdsBackend.h"
#include "platform/ui/Image.h"
#include "tests/lobby/MenuFixture.h"
#include "tests/support/FieldSetter.h"

namespace {

using AdsTest = MenuFixture;

// The reward's draws: a draw equal to the current skin moves on to the next of 1..3.
TEST_F(AdsTest, RewardDraws) {
    struct Case {
        int current;
        int draw;
        int reward;
    };
    // With skin 2, a draw of 2 moves on to 3; with skin 3, a draw of 3 wraps round to 1. The
    // current values 0 and 5 lie outside 1..3, so no draw equals them and each draw stands.
    for (const Case& c : {Case{0, 1, 1}, Case{0, 2, 2}, Case{0, 3, 3}, Case{2, 1, 1}, Case{2, 2, 3},
                          Case{2, 3, 3}, Case{1, 1, 2}, Case{3, 3, 1}, Case{5, 2, 2}}) {
        EXPECT_EQ(TestAds::RewardSkin(c.current, c.draw), c.reward)
            << c.current << " drew " << c.draw;
    }
}

// A showing, watched or skipped, gives the player another skin of 1..3 and shows it in the
// preview; the placement is loaded once, after initialisation.
TEST_F(AdsTest, FinishedShowingsRewardANewSkin) {
    App& app = _game.AddClient("ads");
    auto backend = std::make_unique<ScriptedAdsBackend>();
    // Taken before the pointer is moved into Ads. The backend object itself stays in place, so the
    // reference holds for as long as the App keeps its Ads.
    ScriptedAdsBackend& ads = *backend;
    {
        App::Scope scope(app);
        app.Install(std::make_unique<Ads>(app, std::move(backend)));
        // Marks the first launch as done, so the menu opens at the login instead of the welcome
        // panel.
        Preferences::Of(app).SetInt(MainMenuPanelsController::FirstLaunchKey, 1);
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
    }
    LogIn(app, "Watcher");
    EXPECT_EQ(ads.GameId(), "fourfold-android");
    EXPECT_FALSE(ads.TestMode());
    // Comparing the whole list also rules out a second load.
    EXPECT_EQ(ads.Loads(), std::vector<std::string>{"Interstitial_Android"});
    {
        App::Scope scope(app);
        Client(app).CreateRoom("2468", RoomOptions{});
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(app, "Canvas/RoomPanel"); }));
    // 0 is not a skin, so the first reward cannot be mistaken for a repeat.
    int previous = 0;
    for (AdsShowCompletion completion :
         {AdsShowCompletion::Skipped, AdsShowCompletion::Completed}) {
        // The outcome has to be queued before the click that starts the showing.
        ads.QueueShow({std::nullopt, completion, false});
        {
            App::Scope scope(app);
            // A loaded placement is used up by a showing; load one for each.
            if (completion == AdsShowCompletion::Completed) {
                Ads::Of(app).Load("Interstitial_Android", nullptr);
            }
        }
        Run(Frame);
        Click(app, "Canvas/RoomPanel/AdButton");
        Run(5 * Frame);
        App::Scope scope(app);
        const auto* skin = Client(app).LocalPlayer().CustomProperties().Find(Constants::PlayerSkin);
        ASSERT_NE(skin, nullptr);
        // A value that is not an integer becomes 0 and fails the range check below.
        const int64_t now = skin->AsInteger().value_or(0);
        EXPECT_GE(now, 1);
        EXPECT_LE(now, 3);
        EXPECT_NE(now, previous);
        previous = static_cast<int>(now);
        EXPECT_TRUE(Find(app, "Canvas/RoomPanel/SkinPreview")->GetComponent<Image>()->Enabled());
    }
}

class ScreenshotTest : public MenuFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        _folder = std::filesystem::temp_directory_path() /
                  ("fourfold-screens-" + std::to_string(::getpid()));
        // A process id can be reused, so files of an earlier run may still be there.
        std::filesystem::remove_all(_folder);
        _app = &_game.AddClient("shots");
        App::Scope scope(*_app);
        auto backend = std::make_unique<HeadlessDeviceBackend>();
        // Fixes the number that names the screenshot file, so the test knows the path in advance.
        backend->SetFixedTicks(638712345678901234);
        _app->Install(
            std::make_unique<Device>(Preferences::Of(*_app), std::move(backend), _folder));
        Preferences::Of(*_app).SetInt(MainMenuPanelsController::FirstLaunchKey, 1);
        ASSERT_TRUE(_app->LoadSceneNow("MainMenuScene"));
    }
    // Also runs after a failed assertion in SetUp; removing a folder that does not exist is no
    // error.
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
    App* _app = nullptr;
};

// The screenshot key (F12 or Print Screen) writes "Screens/<ticks>.png" under the data folder;
// S (moving down) does not, and no key does while the nickname box takes the typing. The I
// key's room count is a hot key too.
TEST_F(ScreenshotTest, OnlyTheScreenshotKeyWritesAScreenshotAndNeverWhileTyping) {
    struct Case {
        KeyCode Key;
        bool Typing;
        bool Written;
    };
    const Case cases[] = {
        {KeyCode::F12, false, true},         {KeyCode::PrintScreen, false, true},
        {KeyCode::S, false, false},          {KeyCode::F12, true, false},
        {KeyCode::PrintScreen, true, false},
    };
    const std::filesystem::path shot = _folder / "Screens" / "638712345678901234.png";
    for (const Case& c : cases) {
        // The ticks are fixed, so each case would write the same file name. Without this, the shot
        // of one case would make the next seem to have written one.
        std::filesystem::remove_all(_folder);
        if (c.Typing) {
            Click(*_app, "Canvas/LoginPanel/NicknameInput");
        } else {
            GameSimulation::InputOf(*_app).Click({2.0f, 2.0f});  // nothing there: no focus
            Run(3 * Frame);
        }
        GameSimulation::InputOf(*_app).TapKey(c.Key);
        Run(3 * Frame);
        EXPECT_EQ(std::filesystem::exists(shot), c.Written)
            << static_cast<int>(c.Key) << (c.Typing ? " typing" : "");
    }
    for (const bool typing : {false, true}) {
        // Declared before the capture, whose callback refers to it, so that it is destroyed after
        // the capture.
        std::vector<std::string> lines;
        Log::Capture capture(
            [&lines](std::string_view, std::string_view message) { lines.emplace_back(message); });
        if (typing) {
            Click(*_app, "Canvas/LoginPanel/NicknameInput");
        } else {
            GameSimulation::InputOf(*_app).Click({2.0f, 2.0f});
            Run(3 * Frame);
        }
        GameSimulation::InputOf(*_app).TapKey(KeyCode::I);
        Run(3 * Frame);
        const bool counted = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Count of rooms: ") != std::string::npos;
        });
        // The key counts rooms only when the nickname box does not have the focus.
        EXPECT_EQ(counted, !typing);
    }
}

// A folder that would leave the data folder writes nothing anywhere.
TEST_F(ScreenshotTest, AFolderOutsideTheDataFolderIsRefused) {
    App::Scope scope(*_app);
    auto* capture = _app->GetScene().FindObjectOfType<MyScreenCapture>();
    ASSERT_NE(capture, nullptr);
    // Three ways out: climbing at once, an absolute path, which replaces the data folder when
    // joined to it, and a climb hidden behind a valid first folder.
    for (const char* folder : {"../escape", "/tmp/fourfold-escape", "Screens/../../escape"}) {
        SetFields(*capture, {{"_folder", folder}});
        EXPECT_FALSE(capture->CaptureScreenshot()) << folder;
    }
    // Both relative folders lead to this same place beside the data folder, so one check covers
    // the two.
    EXPECT_FALSE(std::filesystem::exists(_folder.parent_path() / "escape"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/fourfold-escape"));
}

}  // namespace
