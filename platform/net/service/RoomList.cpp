/*
 * Keeps what the lobby was last told about each listed room and turns noted changes into deltas.
 * Note overwrites a room's pending state, so several changes to one room collapse into the latest;
 * TakeChanges compares that with the published entry, updates it and empties the pending set.
 * Snapshot reads published entries alone, so a pending change shows there after TakeChanges has
 * run.
 */
#include "platform/net/service/RoomList.h"

RoomList::Entry RoomList::EntryOf(const protocol::RoomInfo& info) {
    return Entry{info.PlayerCount, info.MaxPlayers, info.IsOpen};
}

protocol::RoomInfo RoomList::InfoOf(std::string_view name, const Entry& entry) {
    return protocol::RoomInfo{std::string(name), entry.PlayerCount, entry.MaxPlayers, entry.IsOpen,
                              false};
}

void RoomList::Note(const protocol::RoomInfo& info, bool listed) {
    _pending.insert_or_assign(info.Name, listed ? std::optional(info) : std::nullopt);
}

std::vector<protocol::RoomInfo> RoomList::TakeChanges() {
    std::vector<protocol::RoomInfo> changes;
    for (auto& [name, entry] : _pending) {
        auto published = _published.find(std::string_view(name));
        if (entry.has_value()) {
            const Entry next = EntryOf(*entry);
            if (published == _published.end()) {
                _published.emplace(CompactText(name), next);
            } else if (published->second != next) {
                published->second = next;
            } else {
                // A room that went from 3 players to 4 and back between two calls equals its
                // published entry, so nothing is sent.
                continue;
            }
            changes.push_back(*entry);
        } else if (published != _published.end()) {
            protocol::RoomInfo removed = InfoOf(name, published->second);
            removed.Removed = true;
            changes.push_back(std::move(removed));
            _published.erase(published);
        }
    }
    _pending.clear();
    return changes;
}

std::vector<protocol::RoomInfo> RoomList::Snapshot() const {
    std::vector<protocol::RoomInfo> rooms;
    rooms.reserve(_published.size());
    for (const auto& [name, entry] : _published) {
        rooms.push_back(InfoOf(name.View(), entry));
    }
    return rooms;
}
