/*
 * Keeps claims, rooms, servers and presence in plain maps, with ordered sets beside them that
 * answer the oldest-room and least-load questions from their front. Each LocalRoomDirectory writes
 * under its own server id into a store that others may share, so changes to rooms first check who
 * holds the code. A room needs ClaimCode before PutRoom, and RemoveRoom gives up both. Nothing
 * here takes a lock, so directories sharing a store must not be used from several threads at once.
 */
#include "platform/directory/LocalRoomDirectory.h"

#include <tuple>
#include <vector>

// Rooms by code with ordered indexes by age, so that lookups read no more than they answer.
class LocalRoomDirectory::Store {
public:
    using AgeKey = std::pair<int64_t, std::string>;  // (created, code): oldest first

    std::map<std::string, std::string, std::less<>> Claims;  // code -> server id
    std::map<std::string, DirectoryRoom, std::less<>> Rooms;
    // Visible and Joinable name only codes that are in Rooms; ListRooms relies on it, since at()
    // throws for a missing code.
    std::set<AgeKey> Visible;
    std::set<AgeKey> Joinable;
    std::map<std::string, DirectoryServer, std::less<>> Servers;
    std::set<std::tuple<uint32_t, std::string>> ByLoad;  // (load, id)
    std::map<std::string, DirectoryPresence, std::less<>> Presence;

    // Takes the entry as it was stored, because the set keys are built from its CreatedMs; erasing
    // a key that was never inserted does nothing.
    void Unindex(const DirectoryRoom& room) {
        Visible.erase({room.CreatedMs, room.Code});
        Joinable.erase({room.CreatedMs, room.Code});
    }
    void Index(const DirectoryRoom& room) {
        if (room.IsVisible) {
            Visible.insert({room.CreatedMs, room.Code});
        }
        if (room.IsJoinable()) {
            Joinable.insert({room.CreatedMs, room.Code});
        }
    }
};

LocalRoomDirectory::LocalRoomDirectory(std::string serverId, std::string address)
    : LocalRoomDirectory(std::make_shared<Store>(), std::move(serverId), std::move(address)) {}

LocalRoomDirectory::LocalRoomDirectory(std::shared_ptr<Store> store, std::string serverId,
                                       std::string address)
    : _store(std::move(store)), _self{std::move(serverId), std::move(address), 0} {}

LocalRoomDirectory::~LocalRoomDirectory() = default;

DirectoryStatus LocalRoomDirectory::Beat(uint32_t load) {
    auto found = _store->Servers.find(_self.Id);
    if (found != _store->Servers.end()) {
        // The old load is part of the set key: going from 3 to 5 erases (3, id) before adding (5,
        // id), or the server would be listed twice.
        _store->ByLoad.erase({found->second.Load, _self.Id});
    }
    _self.Load = load;
    _store->Servers.insert_or_assign(_self.Id, _self);
    _store->ByLoad.insert({load, _self.Id});
    return DirectoryStatus::Ok;
}

DirectoryStatus LocalRoomDirectory::Leave() {
    auto found = _store->Servers.find(_self.Id);
    if (found != _store->Servers.end()) {
        _store->ByLoad.erase({found->second.Load, _self.Id});
        _store->Servers.erase(found);
    }
    // The codes are copied first, because RemoveRoom erases from Claims, which would invalidate
    // the iterator of a loop over that map.
    std::vector<std::string> codes;
    for (const auto& [code, holder] : _store->Claims) {
        if (holder == _self.Id) {
            codes.push_back(code);
        }
    }
    for (const std::string& code : codes) {
        RemoveRoom(code);
    }
    std::erase_if(_store->Presence,
                  [&](const auto& entry) { return entry.second.Server == _self.Id; });
    return DirectoryStatus::Ok;
}

DirectoryStatus LocalRoomDirectory::ClaimCode(const std::string& code) {
    auto [claim, inserted] = _store->Claims.try_emplace(code, _self.Id);
    // A repeated claim by the holder is Ok too, since try_emplace leaves the existing entry alone
    // and the holder is compared.
    return inserted || claim->second == _self.Id ? DirectoryStatus::Ok : DirectoryStatus::Taken;
}

DirectoryStatus LocalRoomDirectory::PutRoom(const DirectoryRoom& room) {
    auto claim = _store->Claims.find(room.Code);
    if (claim == _store->Claims.end() || claim->second != _self.Id) {
        return DirectoryStatus::Taken;
    }
    DirectoryRoom entry = room;
    entry.Server = _self.Id;
    entry.Address = _self.Address;
    auto found = _store->Rooms.find(room.Code);
    if (found != _store->Rooms.end()) {
        // The old entry leaves the indexes before the new one enters; in the other order an
        // unchanged CreatedMs would make this erase the places just added.
        _store->Unindex(found->second);
    }
    _store->Index(entry);
    _store->Rooms.insert_or_assign(room.Code, std::move(entry));
    return DirectoryStatus::Ok;
}

DirectoryStatus LocalRoomDirectory::RemoveRoom(const std::string& code) {
    auto claim = _store->Claims.find(code);
    if (claim == _store->Claims.end() || claim->second != _self.Id) {
        return DirectoryStatus::Ok;
    }
    _store->Claims.erase(claim);
    auto found = _store->Rooms.find(code);
    if (found != _store->Rooms.end()) {
        _store->Unindex(found->second);
        _store->Rooms.erase(found);
    }
    return DirectoryStatus::Ok;
}

DirectoryResult<DirectoryRoom> LocalRoomDirectory::FindRoom(const std::string& code) {
    auto found = _store->Rooms.find(code);
    if (found == _store->Rooms.end()) {
        return {DirectoryStatus::NotFound, {}};
    }
    return {DirectoryStatus::Ok, found->second};
}

DirectoryResult<DirectoryRoom> LocalRoomDirectory::OldestOpenRoom() {
    if (_store->Joinable.empty()) {
        return {DirectoryStatus::NotFound, {}};
    }
    // The front has the smallest CreatedMs, and the smaller code when two are equal.
    return FindRoom(_store->Joinable.begin()->second);
}

DirectoryResult<std::vector<DirectoryRoom>> LocalRoomDirectory::ListRooms(size_t max) {
    DirectoryResult<std::vector<DirectoryRoom>> result{DirectoryStatus::Ok, {}};
    for (const auto& [created, code] : _store->Visible) {
        if (result.Value.size() >= max) {
            break;
        }
        result.Value.push_back(_store->Rooms.at(code));
    }
    return result;
}

DirectoryResult<DirectoryServer> LocalRoomDirectory::LeastLoadedServer() {
    if (_store->ByLoad.empty()) {
        return {DirectoryStatus::NotFound, {}};
    }
    // Beat and Leave change ByLoad and Servers together, so at() finds the id; equal loads are
    // decided by the smaller id.
    return {DirectoryStatus::Ok, _store->Servers.at(std::get<1>(*_store->ByLoad.begin()))};
}

DirectoryStatus LocalRoomDirectory::PutPresence(const std::string& userId,
                                                const std::string& room) {
    _store->Presence.insert_or_assign(userId, DirectoryPresence{userId, true, _self.Id, room});
    return DirectoryStatus::Ok;
}

DirectoryStatus LocalRoomDirectory::RemovePresence(const std::string& userId) {
    auto found = _store->Presence.find(userId);
    // A user who has since appeared on another server keeps that newer presence.
    if (found != _store->Presence.end() && found->second.Server == _self.Id) {
        _store->Presence.erase(found);
    }
    return DirectoryStatus::Ok;
}

DirectoryResult<std::vector<DirectoryPresence>> LocalRoomDirectory::FindPresence(
    std::span<const std::string> userIds) {
    DirectoryResult<std::vector<DirectoryPresence>> result{DirectoryStatus::Ok, {}};
    // One answer per asked id in the asked order, so callers can match them by position.
    for (const std::string& userId : userIds) {
        auto found = _store->Presence.find(userId);
        result.Value.push_back(found == _store->Presence.end()
                                   ? DirectoryPresence{userId, false, "", ""}
                                   : found->second);
    }
    return result;
}
