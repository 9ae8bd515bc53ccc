/*
 * Keeps one looping theme playing across scene loads. Awake either registers this object in the
 * app's state or hands its theme to the player already registered and destroys its own object;
 * Start then begins playback, for the registered object only. The registration is a handle held by
 * the app, and both steps look it up through Live.
 */
#include "lobby/MusicPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/FieldVisitor.h"

GameObject* MusicPlayer::Live() {
    return GameObject::FromHandle(App::Require().State<Registered>().Object);
}

void MusicPlayer::Fields(FieldVisitor& fields) {
    fields("_mainTheme", _mainTheme);
}

void MusicPlayer::Awake() {
    GameObject* live = Live();
    if (live == nullptr) {
        GetApp().State<Registered>().Object = GetGameObject().GetHandle();
        GetTransform().SetParent(nullptr);  // only root objects outlive scene loads
        GetGameObject().DontDestroyOnLoad();
    } else if (live != &GetGameObject()) {
        auto* player = live->GetComponent<MusicPlayer>();
        // An empty theme leaves the current music alone, and an equal one is skipped because
        // PlayTheme would start the clip over.
        if (player != nullptr && !_mainTheme.Empty() && player->Theme() != _mainTheme) {
            player->PlayTheme(_mainTheme);
        }
        GetGameObject().Destroy();
    }
}

void MusicPlayer::Start() {
    if (Live() == &GetGameObject()) {
        PlayTheme(_mainTheme);
    }
}

void MusicPlayer::PlayTheme(const AudioClip& theme) {
    _mainTheme = theme;
    if (auto* source = GetComponent<AudioSource>()) {
        source->SetClip(theme);
        source->SetLoop(true);
        source->Play();
    }
}
