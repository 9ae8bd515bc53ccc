/*
 * Keeps a toggle, the listener's volume and a stored preference in step. Awake loads the
 * preference into the toggle and applies it, and from then on each change of the toggle runs the
 * same method.
 */
#include "lobby/AudioToggle.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/ui/Toggle.h"

void AudioToggle::Awake() {
    auto* toggle = GetComponent<Toggle>();
    if (toggle == nullptr) {
        Log::Error("AudioToggle on \"{}\": no Toggle on its object", GetGameObject().Name());
        return;
    }
    // Set without notifying and before the listener is added, so the explicit call below is the
    // one that applies it. A stored 0 gives a toggle that is on, and a missing value gives off.
    toggle->SetIsOnWithoutNotify(Preferences::Of(GetApp()).GetInt(SoundOnKey, 1) != 1);
    Toogle();
    toggle->OnValueChanged().AddListener([this](bool) { Toogle(); });
}

void AudioToggle::Toogle() {
    const auto* toggle = GetComponent<Toggle>();
    if (toggle == nullptr) {
        return;
    }
    Log::Info("Toogle");
    const bool muted = toggle->IsOn();
    AudioSystem::Of(GetApp()).SetListenerVolume(muted ? 0.0f : 1.0f);
    Preferences& preferences = Preferences::Of(GetApp());
    preferences.SetInt(SoundOnKey, muted ? 0 : 1);
    preferences.Save();
}
