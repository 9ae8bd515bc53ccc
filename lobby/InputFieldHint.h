#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class InputField;

// A grey hint inside an empty text box ("Room code"): the label on this object shows while the
// field is empty and not being edited, and hides as soon as the person starts typing.
class InputFieldHint : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Update() override;

private:
    Ref<InputField> _field;
};
