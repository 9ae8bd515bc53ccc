#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The one music player of an app: loops `_mainTheme` through the sound source on its own
// object, across scene loads. The first one created stays; a copy in a scene loaded later
// removes its object, and when it names another theme the live player changes to it (the menu
// and the mini-games have a theme each), else the music goes on without a restart.
class MusicPlayer : public Component {
public:
    // The object of the live music player of the running app, or nullptr.
    static GameObject* Live();

    void Fields(FieldVisitor& fields) override;
    void Awake() override;
    void Start() override;

    const AudioClip& Theme() const { return _mainTheme; }
    // Loops `theme` from its start.
    void PlayTheme(const AudioClip& theme);

private:
    struct Registered {
        Handle Object;
    };

    AudioClip _mainTheme;
};
