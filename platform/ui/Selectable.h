#pragma once

#include "platform/engine/Component.h"

// The base of controls that the player operates (buttons, toggles, sliders, text inputs). A
// control reacts only while it is interactable and enabled on an active object; otherwise it
// still takes the pointer events that reach it, and ignores them.
class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, enabled and active.
    bool Operable() const { return _interactable && IsActiveAndEnabled(); }

    void Fields(FieldVisitor& fields) override;

private:
    bool _interactable = true;
};
