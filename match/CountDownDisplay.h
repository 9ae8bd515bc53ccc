#pragma once

#include "platform/engine/Component.h"

class Image;

// The countdown dial of the round interface: each time its object is shown, the Image on it
// fills from empty to full over `_duration` seconds (the round controller's countdown).
class CountDownDisplay : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void Update() override;

    // How full the dial is, 0..1.
    float Progress() const;

private:
    float _duration = 2.85f;
    float _elapsed = 0.0f;
};
