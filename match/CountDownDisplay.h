#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

class Image;
class Text;

// The countdown dial of the round interface: each time its object is shown, the Image on it
// fills from empty to full over `_duration` seconds (the round controller's countdown). Its
// optional `_number` label shows the whole seconds left ("3", "2", "1"), then "GO!" once the
// dial is full; `_hideAfter` seconds after that the object hides itself (0: it stays).
// `_spots` are the places the dial may take (its UiRect's positions, in order of preference):
// when it is shown it stands at the first that covers no hero in play ("Player") with its name
// tag and pointer, so that players find their heroes during the countdown; where every spot
// covers one, it takes the first.
class CountDownDisplay : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void Update() override;

    // How full the dial is, 0..1.
    float Progress() const;

private:
    float _duration = 2.85f;
    // Moves the dial to its first free spot.
    void Place();

    float _hideAfter = 0.0f;
    std::vector<Vector2> _spots;
    Ref<Text> _number;
    float _elapsed = 0.0f;
};
