/*
 * Plays short interface sounds through one shared object per app. Awake registers the first
 * instance in the app's state and destroys the object of a later one, and GetInstance resolves
 * that registration for callers. Click and Score choose a clip, and both hand it to PlayClip,
 * which needs an AudioSource on the same object.
 */
#include "lobby/SoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"

SoundController* SoundController::GetInstance() {
    // The table yields a general Component pointer, so the cast below is checked: a null pointer
    // stays null, and a component of another type becomes null.
    Component* live =
        HandleTable<Component>::Global().Get(App::Require().State<Registered>().Instance);
    return dynamic_cast<SoundController*>(live);
}

void SoundController::Fields(FieldVisitor& fields) {
    fields("_score", _score);
    fields("_buttonClickDefault", _buttonClickDefault);
    fields("_buttonClickBack", _buttonClickBack);
    fields("_buttonClickDisabled", _buttonClickDisabled);
}

void SoundController::Awake() {
    SoundController* live = GetInstance();
    if (live == nullptr) {
        GetApp().State<Registered>().Instance = GetHandle();
        GetTransform().SetParent(nullptr);  // only root objects outlive scene loads
        GetGameObject().DontDestroyOnLoad();
    } else if (live != this) {
        // Removes the duplicate's whole object, not only this component.
        GetGameObject().Destroy();
    }
}

void SoundController::PlayClip(const AudioClip& clip) {
    if (auto* source = GetComponent<AudioSource>()) {
        source->PlayOneShot(clip, 1.0f);
    } else {
        Log::Error("SoundController on \"{}\": no AudioSource on its object",
                   GetGameObject().Name());
    }
}

void SoundController::Click(ClickSoundType type) {
    // With no default case, compilers can warn when a new kind of click is added without a clip.
    switch (type) {
        case ClickSoundType::Default:
            PlayClip(_buttonClickDefault);
            return;
        case ClickSoundType::Back:
            PlayClip(_buttonClickBack);
            return;
        case ClickSoundType::Disabled:
            PlayClip(_buttonClickDisabled);
            return;
    }
}

void SoundController::Score() {
    PlayClip(_score);
}
