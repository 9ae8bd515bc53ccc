/*
 * Stands between game code and the sound backend. Start turns a clip into a voice after checking
 * its name and clamping its volume, and the returned id is what Stop, SetVolume and IsPlaying
 * take. Id 0 means no voice and is handled here without reaching the backend.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

namespace {
float ClampVolume(float volume) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

AudioSystem::AudioSystem(App& app, std::unique_ptr<AudioBackend> backend)
    : _app(&app), _backend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::Of(App& app) {
    // The silent system is installed on the first request, so later calls find that same one.
    if (auto* installed = app.Find<AudioSystem>()) {
        return *installed;
    }
    return app.Install(std::make_unique<AudioSystem>(app, std::make_unique<SilentAudioBackend>()));
}

void AudioSystem::SetListenerVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Error("Listener volume NaN refused; give a volume from 0 to 1");
        return;
    }
    _listenerVolume = ClampVolume(volume);
    _backend->SetListenerVolume(_listenerVolume);
}

VoiceId AudioSystem::PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume) {
    return Start(clip, AudioVoice{{}, volume, false, true, position}, "PlayClipAtPoint");
}

VoiceId AudioSystem::Start(const AudioClip& clip, AudioVoice voice, std::string_view caller) {
    if (clip.Empty()) {
        Log::Error("{} was given no audio clip; set the clip's name in the scene data", caller);
        return 0;
    }
    // Asking for the length doubles as the test that the backend has the clip.
    if (!_backend->ClipLength(clip.Name)) {
        Log::Error("{}: no audio clip named \"{}\"; add assets/audio/{}.wav or fix the name",
                   caller, clip.Name, clip.Name);
        return 0;
    }
    voice.Clip = clip.Name;
    voice.Volume = ClampVolume(voice.Volume);
    return _backend->Start(voice, Now());
}

void AudioSystem::Stop(VoiceId voice) {
    if (voice != 0) {
        _backend->Stop(voice);
    }
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    if (voice != 0) {
        _backend->SetVolume(voice, ClampVolume(volume));
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return voice != 0 && _backend->IsPlaying(voice, Now());
}

double AudioSystem::Now() const {
    // Starts and playing checks must share this clock, since the backend compares their times.
    return _app->GetTimeState().UnscaledNow;
}
