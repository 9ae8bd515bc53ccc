/*
 * Plays named clips on SDL_mixer channels and hands out voice ids to control them. Start finds the
 * clip, loading it on first use, takes a free channel and records the voice both by id and by
 * channel. The two records must agree: a voice lives in _voices until it is stopped or its channel
 * is taken by a newer one, even if its sound has ended. Volumes are kept per voice and multiplied
 * by the listener volume whenever either changes.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include <SDL.h>

#include <cmath>
#include <system_error>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/sdl/ClipSynth.h"

namespace {

constexpr int Channels = 32;

}  // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::Create(std::filesystem::path audioFolder) {
    // The final 0 allows no change to the requested format, so the mixer works in 16-bit mono at
    // the synthesiser's rate. Find relies on this when it passes synthesised samples on
    // unconverted.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(ClipSynth::SampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        Log::Info("No audio device ({}); the game plays silently", Mix_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(std::move(audioFolder)));
    // Indexed by channel; 0 means that no voice has it, which is why ids start at 1.
    backend->_channelOwner.assign(Channels, 0);
    return backend;
}

std::unique_ptr<AudioBackend> MixerAudioBackend::CreateOrSilent(std::filesystem::path audioFolder) {
    if (std::unique_ptr<AudioBackend> mixer = Create(std::move(audioFolder))) {
        return mixer;
    }
    return std::make_unique<SilentAudioBackend>();
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks are freed, and the chunks go before the device closes.
    // Freeing a synthesised chunk leaves its samples alone; they go with the clip's vector
    // afterwards.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : _clips) {
        if (clip.Chunk != nullptr) {
            Mix_FreeChunk(clip.Chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Misses are cached as entries with a null Chunk, so a missing or unreadable clip is looked for
// and logged once. Map entries do not move, so returned pointers stay valid as more clips load.
const MixerAudioBackend::Clip* MixerAudioBackend::Find(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) {
        return it->second.Chunk != nullptr ? &it->second : nullptr;
    }
    Clip clip;
    std::error_code error;
    const std::filesystem::path file = _folder / (std::string(name) + ".wav");
    if (!_folder.empty() && std::filesystem::exists(file, error)) {
        clip.Chunk = Mix_LoadWAV(file.string().c_str());
        if (clip.Chunk == nullptr) {
            Log::Error("Audio clip {} could not be read: {}", file.string(), Mix_GetError());
        }
    } else {
        clip.Samples = ClipSynth::Make(name);
        if (!clip.Samples.empty()) {
            // The chunk points straight at the samples without copying them, so the vector must
            // live unchanged as long as the chunk. The length is in bytes, two per sample.
            clip.Chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.Samples.data()),
                                           static_cast<Uint32>(clip.Samples.size() * 2));
        }
    }
    if (clip.Chunk != nullptr) {
        int frequency = ClipSynth::SampleRate;
        Uint16 format = AUDIO_S16SYS;
        int channels = 1;
        Mix_QuerySpec(&frequency, &format, &channels);
        const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        // For 16-bit mono at 44100 Hz, 88200 bytes / (2 * 44100) is 1 second.
        clip.Seconds =
            static_cast<float>(clip.Chunk->alen) / static_cast<float>(bytesPerFrame * frequency);
    }
    // Moving the clip hands over the vector's buffer at the same address, so the chunk's pointer
    // into it still holds; a copy would break it.
    auto [it, added] = _clips.emplace(std::string(name), std::move(clip));
    (void)added;
    return it->second.Chunk != nullptr ? &it->second : nullptr;
}

std::optional<float> MixerAudioBackend::ClipLength(std::string_view clip) {
    const Clip* found = Find(clip);
    return found != nullptr ? std::optional<float>(found->Seconds) : std::nullopt;
}

VoiceId MixerAudioBackend::Start(const AudioVoice& voice, double) {
    const Clip* clip = Find(voice.Clip);
    if (clip == nullptr) {
        return 0;
    }
    // Channel -1 asks for any free one; a loop count of -1 repeats without end and 0 plays once.
    const int channel = Mix_PlayChannel(-1, clip->Chunk, voice.Loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(_channelOwner.size())) {
        return 0;  // every channel busy: the sound is dropped
    }
    const VoiceId id = _next++;
    // The channel's last sound may have ended without a Stop, leaving its voice behind. Erasing it
    // here keeps the old id from controlling the new sound and bounds _voices by the channel
    // count.
    if (VoiceId previous = _channelOwner[static_cast<size_t>(channel)]) {
        _voices.erase(previous);
    }
    _channelOwner[static_cast<size_t>(channel)] = id;
    Voice& v = _voices[id];
    v.Channel = channel;
    v.Volume = voice.Volume;
    Apply(v);
    return id;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Live(VoiceId id) const {
    auto it = _voices.find(id);
    return it != _voices.end() ? &it->second : nullptr;
}

// A channel keeps its volume from one sound to the next, so Start must call this for every new
// voice. Voice volume 0.5 and listener volume 0.5 give 0.25 * 128 = 32.
void MixerAudioBackend::Apply(const Voice& voice) const {
    Mix_Volume(voice.Channel,
               static_cast<int>(std::lround(voice.Volume * _listener * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(VoiceId id) {
    if (const Voice* voice = Live(id)) {
        Mix_HaltChannel(voice->Channel);
        _channelOwner[static_cast<size_t>(voice->Channel)] = 0;
        _voices.erase(id);
    }
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
    if (auto it = _voices.find(id); it != _voices.end()) {
        it->second.Volume = volume;
        Apply(it->second);
    }
}

bool MixerAudioBackend::IsPlaying(VoiceId id, double) const {
    const Voice* voice = Live(id);
    // An entry in _voices alone does not mean sound, since a finished voice stays there until its
    // channel is reused; the mixer has to be asked too.
    return voice != nullptr && Mix_Playing(voice->Channel) != 0;
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    _listener = volume;
    for (const auto& [id, voice] : _voices) {
        Apply(voice);
    }
}
