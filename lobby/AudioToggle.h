#pragma once

#include "platform/engine/Component.h"

// The sound switch on an object with a Toggle: on means muted. It starts from "sound-on" (1,
// the default, is sound on; any other value reads as muted) and applies every change to the
// listener's volume and to "sound-on".
class AudioToggle : public Component {
public:
    static constexpr const char* SoundOnKey = "sound-on";

    void Awake() override;
    // Applies the toggle's state.
    void Toogle();
};
