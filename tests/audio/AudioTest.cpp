/*
 * Checks the path from a source component through the audio system to a backend that keeps a
 * record of plays. The fixture builds an app with that system and one object carrying a source;
 * its tests act on the source or the system, then read the backend's records. The registry test
 * needs no app: it creates the component by name and fills it from JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "tests/support/LogCapture.h"

namespace {

struct AudioTest : ::testing::Test {
    App app{App::Options{"audio", 1}};
    SilentAudioBackend* silent = nullptr;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move below, which leaves `backend` null; the audio system owns the
        // object from then on.
        silent = backend.get();
        audio = &app.Install(std::make_unique<AudioSystem>(app, std::move(backend)));
        App::Scope scope(app);
        // The name appears in the error texts that the missing-clip test expects.
        GameObject& object = app.GetScene().CreateObject("Sound");
        object.GetTransform().SetPosition({2.0f, 3.0f});
        source = &object.AddComponent<AudioSource>();
    }
};

TEST_F(AudioTest, OneShotAndClipAtPointAreRecordedWithListenerVolume) {
    App::Scope scope(app);
    // A listener volume of 0 does not suppress the play: it is still recorded, with the source's
    // 0.5 and the listener's 0 kept apart, not multiplied.
    audio->SetListenerVolume(0.0f);
    source->SetVolume(0.5f);
    source->PlayOneShot(AudioClip{"score"});
    audio->SetListenerVolume(7.0f);  // clamped
    audio->PlayClipAtPoint(AudioClip{"click"}, {0.0f, 0.0f}, 0.8f);

    ASSERT_EQ(silent->Plays().size(), 2u);
    const auto& shot = silent->Plays()[0];
    EXPECT_EQ(shot.Voice.Clip, "score");
    EXPECT_FLOAT_EQ(shot.Voice.Volume, 0.5f);
    EXPECT_FALSE(shot.Voice.Spatial);
    EXPECT_FLOAT_EQ(shot.ListenerVolume, 0.0f);
    const auto& point = silent->Plays()[1];
    EXPECT_EQ(point.Voice.Clip, "click");
    EXPECT_FLOAT_EQ(point.Voice.Volume, 0.8f);
    EXPECT_TRUE(point.Voice.Spatial);
    EXPECT_FLOAT_EQ(point.ListenerVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio->ListenerVolume(), 1.0f);
}

TEST_F(AudioTest, PlayedClipEndsWithItsLengthUnlessLoopingAndStopsWithSource) {
    silent->SetClipLength("theme", 0.5f);
    {
        App::Scope scope(app);
        source->SetClip(AudioClip{"theme"});
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
    }
    app.GetTimeState().TimeScale = 0.0f;  // paused game time does not hold sound
    // 30 frames of 0.02 s make 0.6 s, just past the clip's 0.5 s.
    for (int frame = 0; frame < 30; ++frame) {
        app.Step(0.02f);
    }
    App::Scope scope(app);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(AudioClip{"score"});
    // 2 s in all, four times the clip's length, so a play that did not loop would have ended.
    for (int frame = 0; frame < 100; ++frame) {
        app.Step(0.02f);
    }
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // The one-shot was started after the loop, so the last record is its own: disabling the source
    // must stop it too.
    EXPECT_TRUE(silent->Plays().back().Stopped);
}

TEST_F(AudioTest, MissingClipPlaysNothingAndLogs) {
    App::Scope scope(app);
    LogCapture log;
    // The fixture sets no clip, so Play has nothing to start.
    source->Play();
    source->PlayOneShot(AudioClip{});
    EXPECT_EQ(audio->PlayClipAtPoint(AudioClip{}, {}), 0u);
    EXPECT_TRUE(silent->Plays().empty());
    EXPECT_THAT(log.Errors(), ErrorsAre({"AudioSource.Play on \"Sound\" was given no audio clip",
                                         "AudioSource.PlayOneShot on \"Sound\" was given no audio",
                                         "PlayClipAtPoint was given no audio clip"}));
}

TEST(AudioComponentsTest, SourceIsRegisteredWithItsFields) {
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    std::unique_ptr<Component> created = registry.Create("AudioSource");
    auto* source = dynamic_cast<AudioSource*>(created.get());
    ASSERT_NE(source, nullptr);
    auto data = nlohmann::json::parse(R"({"_clip": {"Name": "theme"}, "_loop": true,
                                          "_volume": 0.25, "_playOnAwake": true})");
    // `_playOnAwake` is covered only by this error-free read; its value is not checked below.
    EXPECT_EQ(fields::ReadStruct(data, [source](FieldVisitor& f) { source->Fields(f); }),
              std::nullopt);
    EXPECT_EQ(source->Clip().Name, "theme");
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
}

}  // namespace
