/*
 * Imitates sound output by keeping a record of each start and working out from times whether a
 * voice would still sound. Stopping marks a record instead of removing it, because ids are
 * positions in the list.
 */
#include "platform/audio/SilentAudioBackend.h"

float SilentAudioBackend::LengthOf(std::string_view clip) const {
    auto it = _lengths.find(clip);
    return it == _lengths.end() ? DefaultClipLength : it->second;
}

std::optional<float> SilentAudioBackend::ClipLength(std::string_view clip) {
    return LengthOf(clip);
}

VoiceId SilentAudioBackend::Start(const AudioVoice& voice, double now) {
    // Ids begin at 1, as 0 means no voice; id 3 is the record at index 2.
    VoiceId id = static_cast<VoiceId>(_plays.size() + 1);
    _plays.push_back(Played{id, voice, now, _listenerVolume, false});
    return id;
}

const SilentAudioBackend::Played* SilentAudioBackend::Find(VoiceId voice) const {
    return voice >= 1 && voice <= _plays.size() ? &_plays[voice - 1] : nullptr;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (Find(voice) != nullptr) {
        _plays[voice - 1].Stopped = true;
    }
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Find(voice) != nullptr) {
        _plays[voice - 1].Voice.Volume = volume;
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice, double now) const {
    const Played* played = Find(voice);
    if (played == nullptr || played->Stopped) {
        return false;
    }
    // A one-second clip started at 10.0 sounds at 10.9 but no longer at 11.0.
    return played->Voice.Loop || now < played->Time + LengthOf(played->Voice.Clip);
}
