#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/net/wire/Protocol.h"

// What a room registry answers.
enum class RegistryAnswer : uint8_t {
    Ok,
    Taken,        // the name belongs to a room of another server
    NotFound,     // no server holds a room of that name
    Unavailable,  // the registry cannot be asked now; what needs it is refused
    Pending,      // the answer is on its way: ask again once Poll says answers came
};

// Where a room (or the server for a new one) is, when the registry found it.
struct RegistryLocation {
    RegistryAnswer Answer = RegistryAnswer::Unavailable;  // Ok, NotFound, Unavailable, Pending
    std::string Address{};                                // HOST:PORT of its server when found
    std::string Name{};                                   // the room's, when a room was asked for
    bool IsHere = false;                                  // the server found is this one
};

// Rooms beyond one process: the room service tells a registry (a directory shared by several
// servers) about its rooms and asks it about the others. The service owns this seam and knows
// nothing of how a registry keeps its rooms. Calls come from the service's thread, as the
// changes happen.
//
// A registry may answer a question later rather than hold up the service's thread: it answers
// Pending and fetches the answer meanwhile; once Poll says answers came, the same question asked
// again gets it (once). Reports (Update, Remove, Present, Absent) never wait.
class RoomRegistry {
public:
    virtual ~RoomRegistry() = default;
    // Reserves `name` for a room about to be created here; Ok, Taken or Unavailable.
    virtual RegistryAnswer Claim(const std::string& name) = 0;
    // A room created here, or one whose entry (players, open, visible) changed.
    virtual void Update(const protocol::RoomInfo& info, bool isVisible) = 0;
    // A room of this service is gone; its name is free again.
    virtual void Remove(const std::string& name) = 0;
    // Where the room `name`, which this service does not hold, lives.
    virtual RegistryLocation Locate(const std::string& name) = 0;
    // The oldest open, visible room with a free seat on any server (NotFound when none).
    virtual RegistryLocation OldestOpenRoom() = 0;
    // The live server with the lowest load, where a room that random matchmaking makes goes.
    virtual RegistryLocation LeastLoadedServer() = 0;

    // The visible rooms of every server, oldest first, at most `max`, into `rooms`: Ok,
    // Unavailable or Pending.
    virtual RegistryAnswer ListRooms(size_t max, std::vector<protocol::RoomInfo>& rooms) = 0;

    // A greeted user is connected here, in `room` ("" for none).
    virtual void Present(const std::string& userId, const std::string& room) = 0;
    // The last connection of `userId` here ended.
    virtual void Absent(const std::string& userId) = 0;
    // Where each of `userIds` is on any server, in that order, into `found`: Ok, Unavailable or
    // Pending.
    virtual RegistryAnswer FindUsers(std::span<const std::string> userIds,
                                     std::vector<protocol::FriendInfo>& found) = 0;
    // Whether answers to Pending questions came since the last call.
    virtual bool Poll() { return false; }
};
