#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

// Draws the points of one spawn call so that no point of the previous call is used again: the
// candidates are the points (in their order) that `last` does not hold; `last` is emptied and
// then holds the points drawn. A count of 0 or less draws nothing. When fewer candidates are
// free than `count`, the call is skipped (logged) with `last` emptied, so the next call may use
// every point again.
template <class T>
std::vector<T*> DrawFreshPoints(const std::vector<Ref<T>>& points, std::vector<Ref<T>>& last,
                                int count) {
    std::vector<T*> candidates;
    for (const Ref<T>& point : points) {
        T* target = point.Get();
        const bool usedLast = std::any_of(last.begin(), last.end(), [target](const Ref<T>& used) {
            return used.Get() == target;
        });
        if (target != nullptr && !usedLast) {
            candidates.push_back(target);
        }
    }
    last.clear();
    std::vector<T*> drawn;
    if (count <= 0) {
        return drawn;
    }
    if (static_cast<int>(candidates.size()) < count) {
        Log::Error("Spawner: {} points asked for, only {} free of the previous call; spawn skipped",
                   count, candidates.size());
        return drawn;
    }
    for (int n = 0; n < count; ++n) {
        const auto i =
            static_cast<size_t>(Random::Range(0, static_cast<int32_t>(candidates.size())));
        drawn.push_back(candidates[i]);
        last.emplace_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return drawn;
}
