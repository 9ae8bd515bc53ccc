#include "lobby/AudioToggle.h"
#include "lobby/ClickSound.h"
#include "lobby/MusicPlayer.h"
#include "lobby/SoundController.h"
#include "match/StartGameLoadingScreenController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/lobby/MenuFixture.h"

namespace {

class SoundTest : public MenuFixture {
protected:
    static SilentAudioBackend& Backend(App& app) {
        return dynamic_cast<SilentAudioBackend&>(AudioSystem::Of(app).Backend());
    }
    // How many voices of `clip` the app started.
    static int Plays(App& app, const std::string& clip) {
        int count = 0;
        for (const auto& played : Backend(app).Plays()) {
            count += played.Voice.Clip == clip ? 1 : 0;
        }
        return count;
    }
};

// "sound-on": absent or 1 is sound on (toggle off); any other value starts muted and is
// rewritten as 0.
TEST_F(SoundTest, SoundOnValues) {
    struct Case {
        std::optional<int> stored;
        bool muted;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{1, false}, Case{0, true}, Case{5, true},
                          Case{-1, true}}) {
        SCOPED_TRACE(c.stored.value_or(-100));
        App& app = _game.AddClient("sound");
        App::Scope scope(app);
        Preferences& preferences = Preferences::Of(app);
        preferences.SetInt(MainMenuPanelsController::FirstLaunchKey, 1);
        if (c.stored) {
            preferences.SetInt(AudioToggle::SoundOnKey, *c.stored);
        }
        ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
        EXPECT_EQ(Find(app, "Canvas/SoundToggle")->GetComponent<Toggle>()->IsOn(), c.muted);
        EXPECT_EQ(AudioSystem::Of(app).ListenerVolume(), c.muted ? 0.0f : 1.0f);
        EXPECT_EQ(preferences.GetInt(AudioToggle::SoundOnKey, -100), c.muted ? 0 : 1);
        Click(app, "Canvas/SoundToggle");
        EXPECT_EQ(AudioSystem::Of(app).ListenerVolume(), c.muted ? 1.0f : 0.0f);
        EXPECT_EQ(preferences.GetInt(AudioToggle::SoundOnKey, -100), c.muted ? 1 : 0);
    }
}

// The first sound player and music player stay across scene loads; copies remove themselves,
// the music goes on without a restart, and a copy with another theme switches the music.
TEST_F(SoundTest, OneSoundPlayerAndOneMusicPlayerOutliveScenes) {
    App& app = AddClient("music");
    Run(Frame);
    App::Scope scope(app);
    SoundController* sound = SoundController::GetInstance();
    GameObject* music = MusicPlayer::Live();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Plays(app, "music_menu"), 1);
    ASSERT_TRUE(app.LoadSceneNow("MainMenuScene"));
    Run(Frame);
    EXPECT_EQ(SoundController::GetInstance(), sound);
    EXPECT_EQ(MusicPlayer::Live(), music);
    EXPECT_EQ(app.GetScene().FindObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_EQ(app.GetScene().FindObjectsOfType<SoundController>().size(), 1u);
    EXPECT_EQ(Plays(app, "music_menu"), 1);

    GameObject& copy = app.GetScene().CreateObject("PlayMusic");
    copy.AddComponent<AudioSource>();
    auto& player = copy.AddComponent<MusicPlayer>();
    (void)player;
    EXPECT_EQ(Plays(app, "music_menu"), 1);
    EXPECT_EQ(Plays(app, "music_play"), 0);  // the copy had no theme set: nothing changes
    Run(Frame);
    EXPECT_EQ(MusicPlayer::Live(), music);

    sound->Score();
    sound->Click(ClickSoundType::Back);
    sound->Click(static_cast<ClickSoundType>(7));
    EXPECT_EQ(Plays(app, "score"), 1);
    EXPECT_EQ(Plays(app, "back"), 1);
    EXPECT_EQ(Backend(app).Plays().size(), 3u);
}

// The mini-games' copy of the music player switches the live one to the play theme.
TEST_F(SoundTest, MiniGamesSwitchTheMusicToThePlayTheme) {
    App& app = AddClient("player");
    LogIn(app, "Player");
    GameObject* music = nullptr;
    {
        App::Scope scope(app);
        music = MusicPlayer::Live();
        StartGameLoadingScreenController::SetScenePlaylist({"GameScene_ClickRaceShort"});
    }
    Click(app, "Canvas/JoinPanel/BotsButton");
    ASSERT_TRUE(
        RunUntil([&] { return app.GetScene().Name() == "GameScene_ClickRaceShort"; }, 20.0f));
    Run(Frame);
    App::Scope scope(app);
    EXPECT_EQ(MusicPlayer::Live(), music);
    EXPECT_EQ(app.GetScene().FindObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_EQ(Plays(app, "music_menu"), 1);
    EXPECT_EQ(Plays(app, "music_play"), 1);
}

// A press while game time stands still plays at time scale 1 and leaves it at 0; a
// non-interactive button plays its fail clip.
TEST_F(SoundTest, ClickSoundsPlayWhilePaused) {
    App& app = AddClient("clicks");
    LogIn(app, "Clicker");
    App::Scope scope(app);
    Time::SetTimeScale(0.0f);
    const std::string button = "Canvas/JoinPanel/RandomButton";
    GameObject* object = Find(app, button);
    object->GetComponent<ClickSound>()->PlaySound();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    object->GetComponent<Button>()->SetInteractable(false);
    object->GetComponent<ClickSound>()->PlaySound();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const auto& plays = Backend(app).Plays();
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays[plays.size() - 2].Voice.Clip, "click");
    EXPECT_EQ(plays.back().Voice.Clip, "fail");
    Time::SetTimeScale(1.0f);
    const size_t before = plays.size();
    Click(app, button);  // a real press: pointer down plays the fail clip, nothing else happens
    EXPECT_EQ(Backend(app).Plays().size(), before + 1);
    EXPECT_EQ(Backend(app).Plays().back().Voice.Clip, "fail");
}

}  // namespace
