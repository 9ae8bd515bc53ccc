/*
 * Plays sounds for one scene object through the app's AudioSystem. The voice started by Play is
 * held apart from the one-shot voices, so a new Play replaces the clip without cutting the
 * one-shots, while Stop ends both kinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/App.h"

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (_voice != 0) {
        AudioSystem::Of(GetApp()).SetVolume(_voice, _volume);
    }
}

AudioVoice AudioSource::Voice(float volume, bool loop) const {
    // The clip name stays empty here because AudioSystem::Start fills it in.
    return AudioVoice{{}, volume, loop, false, GetTransform().Position()};
}

void AudioSource::Play() {
    AudioSystem& audio = AudioSystem::Of(GetApp());
    audio.Stop(_voice);
    // A failed start gives 0, so IsPlaying then reports false.
    _voice = audio.Start(_clip, Voice(_volume, _loop),
                         "AudioSource.Play on \"" + GetGameObject().Name() + "\"");
}

void AudioSource::Stop() {
    AudioSystem& audio = AudioSystem::Of(GetApp());
    audio.Stop(_voice);
    _voice = 0;
    for (VoiceId voice : _oneShots) {
        audio.Stop(voice);
    }
    _oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioSystem& audio = AudioSystem::Of(GetApp());
    // Finished one-shots are forgotten here, so the list stays as short as what sounds.
    std::erase_if(_oneShots, [&audio](VoiceId voice) { return !audio.IsPlaying(voice); });
    // The volume is fixed at the start: a source at 0.5 with a scale of 0.5 asks for 0.25.
    // AudioSystem::Start clamps products above 1.
    VoiceId voice = audio.Start(clip, Voice(_volume * volumeScale, false),
                                "AudioSource.PlayOneShot on \"" + GetGameObject().Name() + "\"");
    if (voice != 0) {
        _oneShots.push_back(voice);
    }
}

bool AudioSource::IsPlaying() const {
    return AudioSystem::Of(GetApp()).IsPlaying(_voice);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::Fields(FieldVisitor& fields) {
    fields("_clip", _clip);
    fields("_loop", _loop);
    fields("_volume", _volume);
    fields("_playOnAwake", _playOnAwake);
}
