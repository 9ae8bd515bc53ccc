#pragma once

#include <string>

#include "platform/engine/Ref.h"

class FieldVisitor;

// The argument that a call set in data passes.
enum class UiArgument { None = 0, Int = 1, Float = 2, String = 3, Bool = 4 };

// A call set in data: when a control fires, it calls operation `Operation` of the component
// registered as `Component` (or of the first component that binds that name, when empty) on the
// object `Target`. Without an argument it reaches a delayed-call operation (Operations::Call);
// with one, a receiver of that one argument (Operations::Rpc, 32-bit for Int). A missing target
// or operation is a logged error and calls nothing.
struct UiCall {
    Ref<GameObject> Target;
    std::string Component;
    std::string Operation;
    UiArgument Argument = UiArgument::None;
    int IntValue = 0;
    float FloatValue = 0.0f;
    std::string StringValue;
    bool BoolValue = false;

    // Makes the call now.
    void Invoke() const;
    void Fields(FieldVisitor& fields);
};
