#pragma once

#include <cstdint>
#include <vector>

// A generational handle of an engine object: a slot index and the generation of the slot when
// the handle was made. A handle outlives its object safely: once the object is gone, the slot's
// generation moves on and the handle resolves to nothing. Delayed calls, timed routines, pending
// remote calls and references between scene objects hold handles, never raw pointers.
struct Handle {
    uint32_t Index = 0;
    uint32_t Generation = 0;  // 0 is never a live generation: a default handle is null

    bool IsNull() const { return Generation == 0; }
    bool operator==(const Handle&) const = default;
};

// The slot table behind handles of one kind of object. Engine objects live on the main thread
// only, so one table per kind serves every app of the process.
template <class T>
class HandleTable {
public:
    Handle Insert(T* object) {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.push_back({});
        }
        Slot& slot = _slots[index];
        slot.Object = object;
        slot.Generation = _nextGeneration++;
        if (_nextGeneration == 0) {
            _nextGeneration = 1;
        }
        return {index, slot.Generation};
    }

    T* Get(Handle handle) const {
        if (handle.IsNull() || handle.Index >= _slots.size()) {
            return nullptr;
        }
        const Slot& slot = _slots[handle.Index];
        return slot.Generation == handle.Generation ? slot.Object : nullptr;
    }

    void Remove(Handle handle) {
        if (Get(handle) == nullptr) {
            return;
        }
        Slot& slot = _slots[handle.Index];
        slot.Object = nullptr;
        slot.Generation = 0;
        _free.push_back(handle.Index);
    }

    static HandleTable& Global() {
        static HandleTable table;
        return table;
    }

private:
    struct Slot {
        T* Object = nullptr;
        uint32_t Generation = 0;
    };
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    uint32_t _nextGeneration = 1;
};
