#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

// A sound source on a scene object: one clip that it plays (once or looping) and stops, plus
// one-shot sounds laid over it. Its sounds are flat (not placed in the world). Disabling or
// destroying the source stops everything it plays.
class AudioSource : public Component {
public:
    const AudioClip& Clip() const { return _clip; }
    // Sets the clip for Play(); a playing clip goes on until Play or Stop.
    void SetClip(AudioClip clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    // Sets looping for the next Play().
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    // Sets the source's volume (clamped to 0..1), also for what plays now.
    void SetVolume(float volume);

    // Plays the clip from its start, replacing what Play() started before.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once over whatever plays, at the source's volume times `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Whether the clip started by Play() is still sounding.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Fields(FieldVisitor& fields) override;

private:
    AudioVoice Voice(float volume, bool loop) const;

    AudioClip _clip;
    bool _loop = false;
    float _volume = 1.0f;
    bool _playOnAwake = false;
    VoiceId _voice = 0;
    std::vector<VoiceId> _oneShots;
};
