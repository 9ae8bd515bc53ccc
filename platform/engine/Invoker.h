#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"

// The delayed calls of one app: operations called by name after a delay, once or repeating.
// A call holds its component by handle and is dropped when the component is gone.
class Invoker {
public:
    // Schedules `operation` on `target` at scaled time `due`; `rate` > 0 repeats it.
    void Schedule(Handle target, std::string_view operation, double due, float rate);
    // Cancels the pending calls of `operation` on `target` (every operation when empty).
    void Cancel(Handle target, std::string_view operation);
    bool IsPending(Handle target, std::string_view operation) const;
    // Runs every call due at `now` (in due order, then scheduling order). Calls scheduled while
    // this runs wait for the next Run, even when already due.
    void Run(double now);
    void Clear() { _calls.clear(); }
    size_t Count() const { return _calls.size(); }

private:
    struct Call {
        Handle Target;
        std::string Operation;
        double Due = 0.0;
        float Rate = 0.0f;
        uint64_t Sequence = 0;
        bool Cancelled = false;
    };
    std::vector<Call> _calls;
    uint64_t _nextSequence = 1;
};
