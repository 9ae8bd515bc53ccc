#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/directory/RoomDirectory.h"

// The directory kept in memory: one process, nothing to reach, nothing expires. The default of a
// single server, and the directory of in-process tests, where several servers may share one
// store (each through its own LocalRoomDirectory). What a server registers stays until it
// removes it: a server of this directory dies with the process that holds the store.
class LocalRoomDirectory : public RoomDirectory {
public:
    // What the servers of one process share.
    class Store;

    LocalRoomDirectory(std::string serverId, std::string address);
    LocalRoomDirectory(std::shared_ptr<Store> store, std::string serverId, std::string address);
    ~LocalRoomDirectory() override;

    // The store, to give another server of this process the same directory.
    std::shared_ptr<Store> SharedStore() const { return _store; }

    DirectoryStatus Beat(uint32_t load) override;
    DirectoryStatus Leave() override;
    DirectoryStatus ClaimCode(const std::string& code) override;
    DirectoryStatus PutRoom(const DirectoryRoom& room) override;
    DirectoryStatus RemoveRoom(const std::string& code) override;
    DirectoryResult<DirectoryRoom> FindRoom(const std::string& code) override;
    DirectoryResult<DirectoryRoom> OldestOpenRoom() override;
    DirectoryResult<std::vector<DirectoryRoom>> ListRooms(size_t max) override;
    DirectoryResult<DirectoryServer> LeastLoadedServer() override;
    DirectoryStatus PutPresence(const std::string& userId, const std::string& room) override;
    DirectoryStatus RemovePresence(const std::string& userId) override;
    DirectoryResult<std::vector<DirectoryPresence>> FindPresence(
        std::span<const std::string> userIds) override;

private:
    std::shared_ptr<Store> _store;
    DirectoryServer _self;
};
