/*
 * Runs a call described by data: a target object, an optional component name, an operation name
 * and at most one argument. Invoke goes through the target's components in order, looks the
 * operation up in each one's Operations and runs the first match. A call with no target or no
 * match is logged and does nothing else.
 */
#include "platform/ui/UiCall.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"

namespace {

// Gives a list of one value, or an empty list for None and for a number outside the enumerators.
ValueArray Arguments(const UiCall& call) {
    switch (call.Argument) {
        case UiArgument::None:
            break;
        case UiArgument::Int:
            return {Value(static_cast<int32_t>(call.IntValue))};
        case UiArgument::Float:
            return {Value(call.FloatValue)};
        case UiArgument::String:
            return {Value(call.StringValue)};
        case UiArgument::Bool:
            return {Value(call.BoolValue)};
    }
    return {};
}

}  // namespace

void UiCall::Invoke() const {
    GameObject* target = Target.Get();
    if (target == nullptr) {
        Log::Error("UI call \"{}\": no target object (path \"{}\"); set Target to an object path",
                   Operation, Target.Path);
        return;
    }
    ValueArray args = Arguments(*this);
    bool withArgument = Argument != UiArgument::None;
    for (const auto& component : target->Components()) {
        // An empty Component name lets every component through; otherwise the registered name must
        // be equal.
        if (!Component.empty() && ComponentRegistry::Global().NameOf(*component) != Component) {
            continue;
        }
        const Operations& ops = Operations::Of(*component);
        // Calls without an argument are looked up by name alone. The others pass their arguments
        // to the lookup too, and when it finds no receiver the search moves on to the next
        // component.
        if (!withArgument) {
            if (const Operations::CallFn* call = ops.FindCall(Operation)) {
                (*call)(*component);
                // Stopping here means a later component with the same operation is not called, and
                // the loop does not go on over a component list that the call may have changed.
                return;
            }
        } else if (const Operations::Receiver* receiver = ops.FindRpc(Operation, args)) {
            receiver->Invoke(*component, args, RpcInfo{});
            return;
        }
    }
    Log::Error(
        "UI call: object \"{}\" has no component {} binding \"{}\" {}; bind it in that "
        "component's Bind() or fix the call's Component, Operation or Argument",
        target->GetTransform().Path(), Component.empty() ? "(any)" : "\"" + Component + "\"",
        Operation, withArgument ? "with that argument" : "without arguments");
}

void UiCall::Fields(FieldVisitor& fields) {
    fields("Target", Target);
    fields("Component", Component);
    fields("Operation", Operation);
    fields("Argument", Argument);
    fields("IntValue", IntValue);
    fields("FloatValue", FloatValue);
    fields("StringValue", StringValue);
    fields("BoolValue", BoolValue);
}
