/*
 * Picks an SDL audio driver through the SDL_AUDIODRIVER environment variable, then works the
 * resulting backend through the AudioBackend interface: clip lengths, starting, muting and
 * stopping a voice. The variable belongs to the whole process, so each backend test sets it before
 * creating its backend. The last test needs no device and looks straight at the samples ClipSynth
 * makes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/sdl/ClipSynth.h"
#include "platform/sdl/MixerAudioBackend.h"

namespace {

// SDL's dummy audio driver: a device that mixes and plays nothing, on any machine.
TEST(MixerAudioBackendTest, PlaysSynthesisedClipsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> backend = MixerAudioBackend::Create({});
    ASSERT_NE(backend, nullptr);
    // The cast proves that this is not the silent backend, so the checks below exercise real
    // mixing.
    ASSERT_EQ(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    ASSERT_TRUE(backend->ClipLength("score").has_value());
    EXPECT_NEAR(*backend->ClipLength("score"), 0.23f, 0.01f);
    EXPECT_FALSE(backend->ClipLength("no-such-clip").has_value());
    const VoiceId voice = backend->Start({"win", 1.0f, true, false, {}}, 0.0);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice, 0.0));
    backend->SetListenerVolume(0.0f);  // muted, still playing
    EXPECT_TRUE(backend->IsPlaying(voice, 0.0));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice, 0.0));
    // An unknown clip gives voice 0, the value checked above as meaning that nothing started.
    EXPECT_EQ(backend->Start({"no-such-clip", 1.0f, false, false, {}}, 0.0), 0u);
}

TEST(MixerAudioBackendTest, WithoutADeviceTheGamePlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<AudioBackend> backend = MixerAudioBackend::CreateOrSilent({});
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(ClipSynthTest, EveryClipOfTheLookIsShortAndAudible) {
    for (const char* name : {"click", "back", "fail", "score", "tick", "go", "win"}) {
        const std::vector<int16_t> samples = ClipSynth::Make(name);
        ASSERT_FALSE(samples.empty()) << name;
        EXPECT_LT(samples.size(), static_cast<size_t>(ClipSynth::SampleRate)) << name;
        int peak = 0;
        for (int16_t s : samples) {
            // The magnitude is taken as an int, where even that of -32768 fits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 3000) << name;
    }
    EXPECT_TRUE(ClipSynth::Make("unknown").empty());
}

}  // namespace
