#include "platform/net/service/RoomList.h"

namespace {

bool SameEntry(const protocol::RoomInfo& a, const protocol::RoomInfo& b) {
    return a.PlayerCount == b.PlayerCount && a.MaxPlayers == b.MaxPlayers && a.IsOpen == b.IsOpen;
}

}  // namespace

void RoomList::Note(const protocol::RoomInfo& info, bool listed) {
    _pending.insert_or_assign(info.Name, listed ? std::optional(info) : std::nullopt);
}

std::vector<protocol::RoomInfo> RoomList::TakeChanges() {
    std::vector<protocol::RoomInfo> changes;
    for (auto& [name, entry] : _pending) {
        auto published = _published.find(name);
        if (entry.has_value()) {
            if (published == _published.end() || !SameEntry(published->second, *entry)) {
                changes.push_back(*entry);
                _published.insert_or_assign(name, *entry);
            }
        } else if (published != _published.end()) {
            protocol::RoomInfo removed = published->second;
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
    for (const auto& [name, info] : _published) {
        rooms.push_back(info);
    }
    return rooms;
}
