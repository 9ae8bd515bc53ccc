#include "app/server/DirectoryRegistry.h"

namespace {

RegistryAnswer AnswerOf(DirectoryStatus status) {
    switch (status) {
        case DirectoryStatus::Ok:
            return RegistryAnswer::Ok;
        case DirectoryStatus::Taken:
            return RegistryAnswer::Taken;
        case DirectoryStatus::NotFound:
            return RegistryAnswer::NotFound;
        case DirectoryStatus::Unavailable:
            break;
    }
    return RegistryAnswer::Unavailable;
}

int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DirectoryRegistry::DirectoryRegistry(RoomDirectory& directory, std::chrono::milliseconds beatEvery,
                                     std::string address)
    : _directory(directory), _beatEvery(beatEvery), _address(std::move(address)) {}

RegistryAnswer DirectoryRegistry::Claim(const std::string& name) {
    return AnswerOf(_directory.ClaimCode(name));
}

void DirectoryRegistry::Update(const protocol::RoomInfo& info, bool isVisible) {
    const int64_t created = _created.try_emplace(info.Name, WallClockMs()).first->second;
    // A directory that is away gets the entry with the next beat after it returns.
    _directory.PutRoom(DirectoryRoom{.Code = info.Name,
                                     .IsOpen = info.IsOpen,
                                     .IsVisible = isVisible,
                                     .Players = info.PlayerCount,
                                     .MaxPlayers = info.MaxPlayers,
                                     .CreatedMs = created});
}

void DirectoryRegistry::Remove(const std::string& name) {
    _created.erase(name);
    _directory.RemoveRoom(name);
}

RegistryLocation DirectoryRegistry::Located(DirectoryStatus status, std::string address,
                                            std::string name) const {
    if (status != DirectoryStatus::Ok) {
        return {status == DirectoryStatus::NotFound ? RegistryAnswer::NotFound
                                                    : RegistryAnswer::Unavailable};
    }
    const bool here = address == _address;
    return {RegistryAnswer::Ok, std::move(address), std::move(name), here};
}

RegistryLocation DirectoryRegistry::Locate(const std::string& name) {
    DirectoryResult<DirectoryRoom> found = _directory.FindRoom(name);
    return Located(found.Status, std::move(found.Value.Address), std::move(found.Value.Code));
}

RegistryLocation DirectoryRegistry::OldestOpenRoom() {
    DirectoryResult<DirectoryRoom> found = _directory.OldestOpenRoom();
    return Located(found.Status, std::move(found.Value.Address), std::move(found.Value.Code));
}

RegistryLocation DirectoryRegistry::LeastLoadedServer() {
    DirectoryResult<DirectoryServer> found = _directory.LeastLoadedServer();
    return Located(found.Status, std::move(found.Value.Address), "");
}

bool DirectoryRegistry::ListRooms(size_t max, std::vector<protocol::RoomInfo>& rooms) {
    DirectoryResult<std::vector<DirectoryRoom>> listed = _directory.ListRooms(max);
    if (!listed.Ok()) {
        return false;
    }
    for (DirectoryRoom& room : listed.Value) {
        rooms.push_back({std::move(room.Code), room.Players, room.MaxPlayers, room.IsOpen, false});
    }
    return true;
}

void DirectoryRegistry::Present(const std::string& userId, const std::string& room) {
    _directory.PutPresence(userId, room);  // kept for the next beat when the directory is away
}

void DirectoryRegistry::Absent(const std::string& userId) {
    _directory.RemovePresence(userId);
}

bool DirectoryRegistry::FindUsers(std::span<const std::string> userIds,
                                  std::vector<protocol::FriendInfo>& found) {
    DirectoryResult<std::vector<DirectoryPresence>> presence = _directory.FindPresence(userIds);
    if (!presence.Ok()) {
        return false;
    }
    for (DirectoryPresence& user : presence.Value) {
        found.push_back({std::move(user.UserId), user.IsOnline, std::move(user.Room)});
    }
    return true;
}

void DirectoryRegistry::Tick(uint32_t load) {
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextBeat) {
        return;
    }
    _nextBeat = now + _beatEvery;
    _directory.Beat(load);
}
