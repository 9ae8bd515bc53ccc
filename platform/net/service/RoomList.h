#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/service/CompactText.h"
#include "platform/net/wire/Protocol.h"

// The lobby's view of the rooms: which rooms it lists (visible ones) and what it last told
// about each. Changes are noted as they happen and turned into one delta per flush, holding
// only the rooms whose entry differs from the one last published (or that left the list).
class RoomList {
public:
    // Notes the current entry of a room (`listed` false: hidden or gone).
    void Note(const protocol::RoomInfo& info, bool listed);
    // The entries that changed since the last call, in room-name order; empty when none did.
    std::vector<protocol::RoomInfo> TakeChanges();
    // Every listed room as last published, for a peer that enters the lobby.
    std::vector<protocol::RoomInfo> Snapshot() const;
    bool HasPending() const { return !_pending.empty(); }

private:
    // What a published entry says besides the room's name (the key); the service's every room
    // has one.
    struct Entry {
        uint8_t PlayerCount = 0;
        uint8_t MaxPlayers = 0;
        bool IsOpen = true;

        bool operator==(const Entry&) const = default;
    };
    // Orders compact names as their texts (and finds them by a text).
    struct ByText {
        using is_transparent = void;
        bool operator()(const CompactText& a, const CompactText& b) const {
            return a.View() < b.View();
        }
        bool operator()(const CompactText& a, std::string_view b) const { return a.View() < b; }
        bool operator()(std::string_view a, const CompactText& b) const { return a < b.View(); }
    };
    static Entry EntryOf(const protocol::RoomInfo& info);
    static protocol::RoomInfo InfoOf(std::string_view name, const Entry& entry);

    std::map<CompactText, Entry, ByText> _published;
    std::map<std::string, std::optional<protocol::RoomInfo>, std::less<>> _pending;
};
