#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

// Sound on the sound card through SDL2_mixer: clips from assets/audio/<name>.wav, else the
// synthesised ones (ClipSynth), one mixer channel per voice. Create() opens the device; a
// machine without one gets nullptr and the caller plays silently.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr, with one logged line saying that the game plays
    // silently, when there is none.
    static std::unique_ptr<AudioBackend> Create(std::filesystem::path audioFolder);
    // The mixer backend, or the silent one when the device does not open.
    static std::unique_ptr<AudioBackend> CreateOrSilent(std::filesystem::path audioFolder);
    ~MixerAudioBackend() override;

    std::optional<float> ClipLength(std::string_view clip) override;
    VoiceId Start(const AudioVoice& voice, double now) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice, double now) const override;
    void SetListenerVolume(float volume) override;

private:
    explicit MixerAudioBackend(std::filesystem::path audioFolder)
        : _folder(std::move(audioFolder)) {}

    struct Clip {
        Mix_Chunk* Chunk = nullptr;
        std::vector<int16_t> Samples;  // synthesised clips own their samples
        float Seconds = 0.0f;
    };
    struct Voice {
        int Channel = -1;
        float Volume = 1.0f;
    };
    // The clip of that name, loaded on first use; nullptr when there is none.
    const Clip* Find(std::string_view name);
    void Apply(const Voice& voice) const;
    // The voice on `id` if it still owns its channel.
    const Voice* Live(VoiceId id) const;

    std::filesystem::path _folder;
    std::map<std::string, Clip, std::less<>> _clips;
    std::map<VoiceId, Voice> _voices;
    std::vector<VoiceId> _channelOwner;
    VoiceId _next = 1;
    float _listener = 1.0f;
};
