#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

// Plays nothing and records everything: the headless backend and the test probe. Every clip
// exists; a clip lasts DefaultClipLength seconds unless set otherwise.
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr float DefaultClipLength = 1.0f;

    // One started voice, as it was asked for.
    struct Played {
        VoiceId Id = 0;
        AudioVoice Voice;
        double Time = 0.0;
        float ListenerVolume = 1.0f;  // the listener's volume when it started
        bool Stopped = false;
    };

    std::optional<float> ClipLength(std::string_view clip) override;
    VoiceId Start(const AudioVoice& voice, double now) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice, double now) const override;
    void SetListenerVolume(float volume) override { _listenerVolume = volume; }

    // Makes the named clip last `seconds`.
    void SetClipLength(std::string clip, float seconds) { _lengths[std::move(clip)] = seconds; }
    // Every voice started so far, in order.
    const std::vector<Played>& Plays() const { return _plays; }
    float ListenerVolume() const { return _listenerVolume; }

private:
    const Played* Find(VoiceId voice) const;
    float LengthOf(std::string_view clip) const;

    std::map<std::string, float, std::less<>> _lengths;
    std::vector<Played> _plays;
    float _listenerVolume = 1.0f;
};
