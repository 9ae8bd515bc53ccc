/*
 * Plays a click sound as soon as the pointer goes down, without waiting for its release. One
 * component picks between its own two clips by the button's state, while the other leaves the
 * sound to the shared SoundController.
 */
#include "lobby/ClickSound.h"

#include "lobby/SoundController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

void ClickSound::Fields(FieldVisitor& fields) {
    fields("_sound", _sound);
    fields("_soundFail", _soundFail);
}

void ClickSound::Awake() {
    _button.Set(GetComponent<Button>());
}

void ClickSound::OnPointerDown(const PointerEventData&) {
    PlaySound();
}

void ClickSound::PlaySound() {
    const float timeScale = Time::TimeScale();
    // The scale is 1 only around the play call. The saved value is put back at the end, so a game
    // paused at 0 stays paused.
    Time::SetTimeScale(1.0f);
    const Button* button = _button.Get();
    const AudioClip& clip = button == nullptr || button->Interactable() ? _sound : _soundFail;
    if (!clip.Empty()) {
        AudioSystem::Of(GetApp()).PlayClipAtPoint(clip, Vector3{}, 1.0f);
    }
    Time::SetTimeScale(timeScale);
}

void ClickSoundController::OnPointerDown(const PointerEventData&) {
    if (SoundController* sound = SoundController::GetInstance()) {
        sound->Click(ClickSoundType::Default);
    }
}
