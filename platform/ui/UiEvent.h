#pragma once

#include <functional>
#include <vector>

#include "platform/ui/UiCall.h"

// What a control does when it fires: the calls set in data (first, in order), then the
// listeners added by code, which receive the control's value. Firing works on copies, so a
// listener may add listeners or change the control safely.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    // Adds a code listener.
    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    // Removes every code listener (the calls set in data stay).
    void RemoveAllListeners() { _listeners.clear(); }
    // The calls set in data; scenes fill them through the owning control's fields.
    std::vector<UiCall>& Calls() { return _calls; }

    // Fires the event.
    void Invoke(A... args) const {
        std::vector<UiCall> calls = _calls;
        for (const UiCall& call : calls) {
            call.Invoke();
        }
        std::vector<Listener> listeners = _listeners;
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }

private:
    std::vector<UiCall> _calls;
    std::vector<Listener> _listeners;
};
