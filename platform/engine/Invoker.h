#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Handle.h"

// The delayed calls of one app: operations called by name after a delay, once or repeating.
// A call holds its component by handle and is dropped when the component is gone. Calls wait
// in a queue ordered by due time, so a run costs O(log n) per due call; each target's calls are
// linked for cancelling.
class Invoker {
public:
    // Schedules `operation` on `target` at scaled time `due`; `rate` > 0 repeats it.
    void Schedule(Handle target, std::string_view operation, double due, float rate);
    // Cancels the pending calls of `operation` on `target` (every operation when empty).
    void Cancel(Handle target, std::string_view operation);
    bool IsPending(Handle target, std::string_view operation) const;
    // Runs every call due at `now` (in due order, then scheduling order). Calls scheduled while
    // this runs wait for the next Run, even when already due; so does the next turn of a
    // repeating call, which counts as scheduled when its turn runs.
    void Run(double now);
    void Clear();
    // Calls pending, not counting cancelled ones.
    size_t Count() const { return _pending; }

private:
    static constexpr uint32_t None = UINT32_MAX;
    struct Call {
        Handle Target;
        std::string Operation;
        double Due = 0.0;
        float Rate = 0.0f;
        uint64_t Sequence = 0;     // 0: a free slot
        uint32_t Previous = None;  // the target's other calls
        uint32_t Next = None;
    };
    // A place in the queue; stale once its slot's call has run, was cancelled or moved on.
    struct Entry {
        double Due;
        uint64_t Sequence;
        uint32_t Slot;
    };
    static bool Later(const Entry& a, const Entry& b);
    static uint64_t KeyOf(Handle target);

    void Enqueue(uint32_t slot);
    bool Current(const Entry& entry) const;
    void Release(uint32_t slot);
    // Drops stale entries once they outnumber the pending calls.
    void Compact();

    std::vector<Call> _calls;  // slots
    std::vector<uint32_t> _freeSlots;
    std::vector<Entry> _queue;     // a min-heap by (due, sequence)
    std::vector<Entry> _deferred;  // scheduled during Run: queued when it ends
    std::unordered_map<uint64_t, uint32_t> _firstOfTarget;
    size_t _pending = 0;
    uint64_t _nextSequence = 1;
    bool _running = false;
};
