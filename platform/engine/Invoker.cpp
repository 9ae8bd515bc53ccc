#include "platform/engine/Invoker.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"

void Invoker::Schedule(Handle target, std::string_view operation, double due, float rate) {
    _calls.push_back({target, std::string(operation), due, rate, _nextSequence++, false});
}

void Invoker::Cancel(Handle target, std::string_view operation) {
    for (Call& call : _calls) {
        if (call.Target == target && (operation.empty() || call.Operation == operation)) {
            call.Cancelled = true;
        }
    }
}

bool Invoker::IsPending(Handle target, std::string_view operation) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& call) {
        return !call.Cancelled && call.Target == target &&
               (operation.empty() || call.Operation == operation);
    });
}

void Invoker::Run(double now) {
    uint64_t horizon = _nextSequence;
    while (true) {
        // Pick the earliest due call among those scheduled before this run began.
        Call* next = nullptr;
        for (Call& call : _calls) {
            if (call.Cancelled || call.Sequence >= horizon || call.Due > now) {
                continue;
            }
            if (next == nullptr || call.Due < next->Due ||
                (call.Due == next->Due && call.Sequence < next->Sequence)) {
                next = &call;
            }
        }
        if (next == nullptr) {
            break;
        }
        Handle target = next->Target;
        std::string operation = next->Operation;
        if (next->Rate > 0.0f) {
            next->Due += next->Rate;
            next->Sequence = _nextSequence++;  // the repeat waits for the next run
        } else {
            next->Cancelled = true;
        }
        Component* component = HandleTable<Component>::Global().Get(target);
        if (component == nullptr) {
            Cancel(target, {});
            continue;
        }
        const Operations::CallFn* fn = Operations::Of(*component).FindCall(operation);
        if (fn != nullptr) {
            (*fn)(*component);
        }
    }
    std::erase_if(_calls, [](const Call& call) { return call.Cancelled; });
}
