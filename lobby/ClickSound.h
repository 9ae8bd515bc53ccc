#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"

class Button;

// A button's own click: `_sound` when the pointer goes down on an interactive button (or an
// object without one), `_soundFail` on a non-interactive one (silent without it). It plays also
// while game time is paused.
class ClickSound : public Component, public PointerDownHandler {
public:
    void Fields(FieldVisitor& fields) override;
    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;

    void PlaySound();

private:
    AudioClip _sound;
    AudioClip _soundFail;
    Ref<Button> _button;
};

// A button that plays the sound player's default click when the pointer goes down on it.
class ClickSoundController : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEventData& event) override;
};
