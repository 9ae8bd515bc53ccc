#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

class App;

// The sound of one app: starts voices on its backend and holds the listener's volume (0..1),
// which scales everything the app plays. Sound runs on the app's unscaled clock, so pausing
// game time (time scale 0) does not cut a sound short.
class AudioSystem {
public:
    // `app` owns the system and outlives it.
    AudioSystem(App& app, std::unique_ptr<AudioBackend> backend);

    // The app's installed system; an app without one gets a silent one.
    static AudioSystem& Of(App& app);

    float ListenerVolume() const { return _listenerVolume; }
    // Sets the listener's volume, clamped to 0..1; NaN is refused with a logged error.
    void SetListenerVolume(float volume);

    // Plays `clip` once at a world position and volume, with no source to stop it (the sound
    // ends with the clip). Returns the voice, or 0 when nothing plays (no clip: logged).
    VoiceId PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume = 1.0f);
    // Starts a voice for `clip` (volume clamped to 0..1); 0, with a logged error naming
    // `caller`, for an empty or unknown clip.
    VoiceId Start(const AudioClip& clip, AudioVoice voice, std::string_view caller);
    // Stops a voice (0 is ignored).
    void Stop(VoiceId voice);
    // Changes a voice's volume, clamped to 0..1.
    void SetVolume(VoiceId voice, float volume);
    // Whether the voice is still sounding now.
    bool IsPlaying(VoiceId voice) const;

    AudioBackend& Backend() { return *_backend; }

private:
    double Now() const;

    App* _app;
    std::unique_ptr<AudioBackend> _backend;
    float _listenerVolume = 1.0f;
};
