#pragma once

#include <chrono>
#include <map>
#include <string>

#include "platform/directory/RoomDirectory.h"
#include "platform/net/RoomRegistry.h"

// The room service's registry over a room directory: the server's rooms go to the directory as
// they change, their codes are claimed there, and the server beats while it runs. The first
// time a room is seen here is its age in the directory (wall clock, shared by every host).
class DirectoryRegistry : public RoomRegistry {
public:
    // `directory` must outlive the registry; beats come at most `beatEvery` apart (well within
    // the directory's expiry). `address` is this server's public address, as the directory
    // knows it.
    DirectoryRegistry(RoomDirectory& directory, std::chrono::milliseconds beatEvery,
                      std::string address);

    RegistryAnswer Claim(const std::string& name) override;
    void Update(const protocol::RoomInfo& info, bool isVisible) override;
    void Remove(const std::string& name) override;
    RegistryLocation Locate(const std::string& name) override;
    RegistryLocation OldestOpenRoom() override;
    RegistryLocation LeastLoadedServer() override;
    bool ListRooms(size_t max, std::vector<protocol::RoomInfo>& rooms) override;
    void Present(const std::string& userId, const std::string& room) override;
    void Absent(const std::string& userId) override;
    bool FindUsers(std::span<const std::string> userIds,
                   std::vector<protocol::FriendInfo>& found) override;

    // Beats when one is due, reporting `load` (the server's connections). Call it from the
    // server's loop, which wakes at least every few hundred milliseconds.
    void Tick(uint32_t load);

private:
    // A registry answer for a directory lookup that found `address` (and room `name`).
    RegistryLocation Located(DirectoryStatus status, std::string address, std::string name) const;

    RoomDirectory& _directory;
    std::chrono::milliseconds _beatEvery;
    std::string _address;
    std::chrono::steady_clock::time_point _nextBeat{};
    std::map<std::string, int64_t, std::less<>> _created;  // room -> wall-clock ms of creation
};
