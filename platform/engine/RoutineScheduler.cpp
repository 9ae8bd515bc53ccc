/*
 * Keeps started routines in a list and resumes those whose wait is over. `Start` and `Tick` both
 * go through `Run`, which resumes one routine and, if it awaited another, adds that child as an
 * entry of its own and runs it at once. Ended or stopped entries are mostly just marked, and
 * `Tick` removes them after its walk, so that indexes hold while routines run. Parent and child
 * are linked by id, with 0 standing for none.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"

bool RoutineScheduler::OwnerRunnable(Handle owner) {
    // The handle is looked up afresh because the component may have been deleted since the last
    // pass. The component's own enabled flag is not asked, so disabling it does not drop its
    // routines.
    Component* component = HandleTable<Component>::Global().Get(owner);
    return component != nullptr && component->GetGameObject().ActiveInHierarchy() &&
           !component->GetGameObject().IsDestroyed();
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    for (auto& entry : _entries) {
        if (entry->Id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

RoutineId RoutineScheduler::Start(Handle owner, Routine routine) {
    if (!routine.Valid()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->Id = _nextId++;
    entry->Owner = owner;
    entry->Body = std::move(routine);
    RoutineId id = entry->Id;
    _entries.push_back(std::move(entry));
    Run(_entries.size() - 1);
    return Find(id) != nullptr ? id : 0;
}

void RoutineScheduler::Run(size_t index) {
    RoutineId id = _entries[index]->Id;
    _entries[index]->Body.Resume();
    // The vector may have grown during the resume; look the entry up again.
    Entry* entry = Find(id);
    if (entry == nullptr) {
        return;
    }
    // An empty `Routine` also counts as done, so awaiting one lets the parent go straight on.
    if (entry->Body.Done()) {
        entry->Stopped = true;
        return;
    }
    auto& promise = entry->Body.Promise();
    if (promise.PendingChild) {
        Routine child = std::move(*promise.PendingChild);
        promise.PendingChild.reset();
        auto childEntry = std::make_unique<Entry>();
        childEntry->Id = _nextId++;
        childEntry->Owner = entry->Owner;
        childEntry->Body = std::move(child);
        childEntry->Parent = id;
        RoutineId childId = childEntry->Id;
        promise.Waiting.Child = childId;
        _entries.push_back(std::move(childEntry));
        Run(_entries.size() - 1);
        Entry* started = Find(childId);
        if (started == nullptr || started->Stopped) {
            // The child finished at once: the parent goes on in the same frame.
            if (started != nullptr) {
                // The child was appended after its parent, so removing it does not shift the
                // parent or the entries that `Tick` has yet to visit.
                _entries.erase(std::find_if(_entries.begin(), _entries.end(),
                                            [&](auto& e) { return e->Id == childId; }));
            }
            auto it = std::find_if(_entries.begin(), _entries.end(),
                                   [&](auto& e) { return e->Id == id; });
            if (it != _entries.end()) {
                Run(static_cast<size_t>(it - _entries.begin()));
            }
        }
    }
}

bool RoutineScheduler::Ready(Entry& entry, double now, uint64_t frame) const {
    const auto& wait = entry.Waiting();
    switch (wait.Type) {
        case Routine::Wait::Kind::None:
            return true;
        case Routine::Wait::Kind::Seconds:
            return now >= wait.Until;
        case Routine::Wait::Kind::Frame:
            return frame >= wait.Frame;
        case Routine::Wait::Kind::Condition:
            return !wait.Condition || wait.Condition();
        case Routine::Wait::Kind::Child:
            // A stopped child counts as finished. Children stand after their parents in the list,
            // so when one ends during a `Tick`, its parent goes on in the next one.
            return std::none_of(_entries.begin(), _entries.end(),
                                [&](const auto& e) { return e->Id == wait.Child && !e->Stopped; });
    }
    return true;
}

void RoutineScheduler::Stop(RoutineId id) {
    Entry* entry = Find(id);
    if (entry == nullptr || entry->Stopped) {
        return;
    }
    // Marking instead of erasing lets a routine stop itself while its coroutine is still running.
    // If 5 waits on 8 and 8 on 9, `Stop(5)` marks all three, while `Stop(8)` leaves 5 to go on. Id
    // 0 has returned above, so it cannot match the parentless entries.
    entry->Stopped = true;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i]->Parent == id) {
            Stop(_entries[i]->Id);
        }
    }
}

void RoutineScheduler::StopAll(Handle owner) {
    for (auto& entry : _entries) {
        // Children carry their parent's owner, so they are caught here without following the
        // links.
        if (entry->Owner == owner) {
            entry->Stopped = true;
        }
    }
}

void RoutineScheduler::Tick(double now, uint64_t frame) {
    // Routines started during this pass have already run to their first wait, so the fixed count
    // leaves them for the next one.
    size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (entry.Stopped) {
            continue;
        }
        if (!OwnerRunnable(entry.Owner)) {
            entry.Stopped = true;
            continue;
        }
        if (Ready(entry, now, frame)) {
            Run(i);
        }
    }
    std::erase_if(_entries, [](const auto& e) { return e->Stopped; });
}
