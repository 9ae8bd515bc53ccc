/*
 * Queues messages in arrival order and gives them back one at a time. Keep does not look at the
 * hold flag, so MustWait is what tells a caller to queue; Next yields nothing until Release, then
 * one message per call until the queue is empty.
 */
#include "platform/net/client/SceneHold.h"

#include <algorithm>

#include "platform/engine/Log.h"

void SceneHold::Keep(protocol::Message message) {
    // At the limit the arriving message is lost, not the oldest, so what is queued keeps its
    // order.
    if (_held.size() >= MaxHeldMessages) {
        Log::Error("Dropped a message held while the scene loads: {} are held already",
                   MaxHeldMessages);
        return;
    }
    _held.push_back(std::move(message));
}

std::optional<protocol::Message> SceneHold::Next() {
    if (_holding || _held.empty()) {
        return std::nullopt;
    }
    protocol::Message message = std::move(_held.front());
    _held.pop_front();
    return message;
}

void SceneHold::Clear() {
    _holding = false;
    _held.clear();
}

std::optional<std::string> SceneHold::LastSceneLoad() const {
    // Searched from the newest: with loads of "A" and then "B" held, the answer is "B".
    for (auto it = _held.rbegin(); it != _held.rend(); ++it) {
        if (const auto* load = std::get_if<protocol::SceneLoad>(&*it)) {
            return load->Name;
        }
    }
    return std::nullopt;
}

bool SceneHold::HoldsInstance(int viewId) const {
    return std::ranges::any_of(_held, [viewId](const protocol::Message& message) {
        const auto* created = std::get_if<protocol::Instantiated>(&message);
        // Only the first view id counts: an object with ids 1001 and 1002 is found by 1001, not by
        // 1002.
        return created != nullptr && !created->Object.ViewIds.empty() &&
               created->Object.ViewIds.front() == viewId;
    });
}
