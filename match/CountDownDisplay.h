#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Image;
class Text;

// The countdown dial of the round interface: each time its object is shown, the Image on it
// fills from empty to full over `_duration` seconds (the round controller's countdown). Its
// optional `_number` label shows the whole seconds left ("3", "2", "1"), then "GO!" once the
// dial is full; `_hideAfter` seconds after that the object hides itself (0: it stays).
class CountDownDisplay : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void Update() override;

    // How full the dial is, 0..1.
    float Progress() const;

private:
    float _duration = 2.85f;
    float _hideAfter = 0.0f;
    Ref<Text> _number;
    float _elapsed = 0.0f;
};
