#pragma once

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// A push button: a click on it (or Press) fires OnClick while it is operable.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<>& OnClick() { return _onClick; }
    // Fires OnClick, as a click does, when operable.
    void Press();

    void OnPointerClick(const PointerEventData& event) override;
    void Fields(FieldVisitor& fields) override;

private:
    UiEvent<> _onClick;
};
