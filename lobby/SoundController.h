#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The kinds of button click.
enum class ClickSoundType : int32_t { Default = 0, Back = 1, Disabled = 2 };

// The one sound player of an app for clicks and the score sound, playing through the sound
// source on its own object. The first one created registers itself and outlives scene loads;
// copies in scenes loaded later remove their objects.
class SoundController : public Component {
public:
    // The live sound player of the running app, or nullptr.
    static SoundController* GetInstance();

    void Fields(FieldVisitor& fields) override;
    void Awake() override;

    // Plays `clip` once at volume 1.
    void PlayClip(const AudioClip& clip);
    // Plays the click of `type`; a value outside the enumeration plays nothing.
    void Click(ClickSoundType type);
    // Plays the score sound.
    void Score();

private:
    struct Registered {
        Handle Instance;
    };

    AudioClip _score;
    AudioClip _buttonClickDefault;
    AudioClip _buttonClickBack;
    AudioClip _buttonClickDisabled;
};
