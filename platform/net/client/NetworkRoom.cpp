/*
 * Forwards the room's writes to its client and keeps one change counter for the whole process.
 */
#include "platform/net/client/NetworkRoom.h"

#include <atomic>

#include "platform/net/client/NetworkClient.h"

namespace {
std::atomic<uint64_t> stateVersion{0};
}  // namespace

uint64_t NetworkRoom::StateVersion() {
    // Relaxed order, because the counter only signals that something changed and does not order
    // other memory.
    return stateVersion.load(std::memory_order_relaxed);
}

void NetworkRoom::StateChanged() {
    stateVersion.fetch_add(1, std::memory_order_relaxed);
}

void NetworkRoom::SetIsOpen(bool open) {
    // std::nullopt marks the flag that this call does not set.
    _client->SendRoomFlags(open, std::nullopt);
}

void NetworkRoom::SetIsVisible(bool visible) {
    _client->SendRoomFlags(std::nullopt, visible);
}

bool NetworkRoom::SetCustomProperties(const Hashtable& changes) {
    return _client->SendRoomProperties(changes);
}
