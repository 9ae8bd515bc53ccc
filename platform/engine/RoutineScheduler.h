#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

// Runs the timed routines of one app. Each routine belongs to a component (by handle) and is
// dropped, without being resumed again, once that component is gone or its object inactive.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` for `owner` and runs it up to its first wait. Returns 0 if it finished
    // at once.
    RoutineId Start(Handle owner, Routine routine);
    // Stops the routine and the routines it is waiting on.
    void Stop(RoutineId id);
    // Stops every routine of `owner`.
    void StopAll(Handle owner);
    // Resumes every routine whose wait is over at scaled time `now` in frame `frame`.
    void Tick(double now, uint64_t frame);
    // Drops every routine (scene unload of everything).
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        RoutineId Id = 0;
        Handle Owner;
        Routine Body;
        RoutineId Parent = 0;
        bool Stopped = false;
        const Routine::Wait& Waiting() { return Body.Promise().Waiting; }
    };

    // Resumes `entry` and follows up on a child it started; returns false when it is done.
    void Run(size_t index);
    bool Ready(Entry& entry, double now, uint64_t frame) const;
    Entry* Find(RoutineId id);
    static bool OwnerRunnable(Handle owner);

    std::vector<std::unique_ptr<Entry>> _entries;
    RoutineId _nextId = 1;
};
