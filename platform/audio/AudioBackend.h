#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Vector3.h"

// A playing sound; 0 is no voice.
using VoiceId = uint32_t;

// What to play: a clip at a volume (0..1), once or looping, either flat (a 2D sound that every
// listener hears alike) or at a world position.
struct AudioVoice {
    std::string Clip;
    float Volume = 1.0f;
    bool Loop = false;
    bool Spatial = false;
    Vector3 Position;
};

// The sound output that AudioSystem drives: a mixer over the sound card, or a silent recorder.
// Times are the app's unscaled seconds.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Seconds that the named clip lasts, or nullopt when the backend has no such clip.
    virtual std::optional<float> ClipLength(std::string_view clip) = 0;
    // Starts a voice at time `now`; 0 when it could not start.
    virtual VoiceId Start(const AudioVoice& voice, double now) = 0;
    // Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Changes the volume (0..1) of a playing voice.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Whether the voice is still sounding at time `now`.
    virtual bool IsPlaying(VoiceId voice, double now) const = 0;
    // The listener's volume (0..1), which scales every voice.
    virtual void SetListenerVolume(float volume) = 0;
};
