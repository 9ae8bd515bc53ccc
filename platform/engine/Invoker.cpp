/*
 * Keeps each delayed call in a reusable slot, while a heap of small entries points at the slots by
 * number and sequence. Schedule fills a slot, links it into its target's list and queues an entry;
 * Run pops due entries and calls the operation. Cancelling frees the slot alone: its entry stays
 * behind until Run or Compact sees that the sequence no longer matches.
 */
#include "platform/engine/Invoker.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"

// The standard heap functions keep the greatest element in front, so the order is reversed to
// bring up the earliest. Of two entries due at 2.0 with sequences 5 and 9, 5 runs first.
bool Invoker::Later(const Entry& a, const Entry& b) {
    return a.Due != b.Due ? a.Due > b.Due : a.Sequence > b.Sequence;
}

// The generation is part of the key, so a new object in a reused index gets its own list: index 2
// with generation 5 gives 8589934597.
uint64_t Invoker::KeyOf(Handle target) {
    return (static_cast<uint64_t>(target.Index) << 32) | target.Generation;
}

void Invoker::Schedule(Handle target, std::string_view operation, double due, float rate) {
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_calls.size());
        _calls.emplace_back();
    }
    Call& call = _calls[slot];
    call.Target = target;
    call.Operation.assign(operation);
    call.Due = due;
    call.Rate = rate;
    call.Sequence = _nextSequence++;
    call.Previous = None;
    // The newest call becomes the head of its target's list; for a target without calls,
    // try_emplace has already stored the slot.
    auto [first, inserted] = _firstOfTarget.try_emplace(KeyOf(target), slot);
    call.Next = inserted ? None : first->second;
    if (!inserted) {
        _calls[first->second].Previous = slot;
        first->second = slot;
    }
    ++_pending;
    Enqueue(slot);
}

void Invoker::Enqueue(uint32_t slot) {
    const Call& call = _calls[slot];
    const Entry entry{call.Due, call.Sequence, slot};
    // Set aside while Run empties the heap; otherwise an operation that reschedules itself as
    // already due would keep Run looping.
    if (_running) {
        _deferred.push_back(entry);
        return;
    }
    _queue.push_back(entry);
    std::push_heap(_queue.begin(), _queue.end(), Later);
}

bool Invoker::Current(const Entry& entry) const {
    return _calls[entry.Slot].Sequence == entry.Sequence;
}

void Invoker::Release(uint32_t slot) {
    Call& call = _calls[slot];
    if (call.Previous != None) {
        _calls[call.Previous].Next = call.Next;
    } else if (call.Next != None) {
        _firstOfTarget[KeyOf(call.Target)] = call.Next;
    } else {
        _firstOfTarget.erase(KeyOf(call.Target));
    }
    if (call.Next != None) {
        _calls[call.Next].Previous = call.Previous;
    }
    // Live sequences start at 1, so 0 makes any entry left in the queue stale.
    call.Sequence = 0;
    call.Operation.clear();
    _freeSlots.push_back(slot);
    --_pending;
}

void Invoker::Cancel(Handle target, std::string_view operation) {
    auto first = _firstOfTarget.find(KeyOf(target));
    uint32_t slot = first != _firstOfTarget.end() ? first->second : None;
    while (slot != None) {
        const uint32_t next = _calls[slot].Next;
        if (operation.empty() || _calls[slot].Operation == operation) {
            Release(slot);
        }
        slot = next;
    }
    Compact();
}

bool Invoker::IsPending(Handle target, std::string_view operation) const {
    auto first = _firstOfTarget.find(KeyOf(target));
    for (uint32_t slot = first != _firstOfTarget.end() ? first->second : None; slot != None;
         slot = _calls[slot].Next) {
        if (operation.empty() || _calls[slot].Operation == operation) {
            return true;
        }
    }
    return false;
}

void Invoker::Run(double now) {
    _running = true;
    while (!_queue.empty() && _queue.front().Due <= now) {
        std::pop_heap(_queue.begin(), _queue.end(), Later);
        const Entry entry = _queue.back();
        _queue.pop_back();
        if (!Current(entry)) {
            continue;
        }
        Call& call = _calls[entry.Slot];
        const Handle target = call.Target;
        std::string operation;
        if (call.Rate > 0.0f) {
            operation = call.Operation;
            // Counted from the due time, not from `now`, so lateness does not add up: due 1.0 at
            // rate 0.5 becomes 1.5 even when run at 3.0.
            call.Due += call.Rate;
            call.Sequence = _nextSequence++;
            Enqueue(entry.Slot);
        } else {
            operation = std::move(call.Operation);
            // Freed before the operation runs, since that may schedule a new call into this very
            // slot.
            Release(entry.Slot);
        }
        Component* component = HandleTable<Component>::Global().Get(target);
        if (component == nullptr) {
            Cancel(target, {});
            continue;
        }
        if (const Operations::CallFn* fn = Operations::Of(*component).FindCall(operation)) {
            (*fn)(*component);
        }
    }
    _running = false;
    for (const Entry& entry : _deferred) {
        if (Current(entry)) {
            _queue.push_back(entry);
            std::push_heap(_queue.begin(), _queue.end(), Later);
        }
    }
    _deferred.clear();
    Compact();
}

void Invoker::Compact() {
    // With 10 calls pending, the heap is rebuilt only once it holds more than 84 entries, which
    // keeps the cost of cancelling low.
    if (_running || _queue.size() <= 2 * _pending + 64) {
        return;
    }
    std::erase_if(_queue, [this](const Entry& entry) { return !Current(entry); });
    std::make_heap(_queue.begin(), _queue.end(), Later);
}

void Invoker::Clear() {
    _calls.clear();
    _freeSlots.clear();
    _queue.clear();
    _deferred.clear();
    _firstOfTarget.clear();
    _pending = 0;
}
