#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How a directory call went. Unavailable means the directory could not be asked (it is down or
// being reconnected to): the caller refuses what needs the directory and keeps everything else.
enum class DirectoryStatus : uint8_t {
    Ok,
    Taken,        // the code belongs to another server
    NotFound,     // no such room, or no open room, or no live server
    Unavailable,  // the directory cannot be reached now
};

// A room as the directory lists it: where it lives and what matchmaking and the room list need.
struct DirectoryRoom {
    std::string Code{};
    std::string Server{};   // id of the server that hosts it (stamped by the directory)
    std::string Address{};  // HOST:PORT that clients reach that server at (stamped too)
    bool IsOpen = true;
    bool IsVisible = true;
    uint8_t Players = 0;
    uint8_t MaxPlayers = 0;
    int64_t CreatedMs = 0;  // wall-clock milliseconds at creation: older rooms fill first

    bool HasFreeSeat() const { return MaxPlayers == 0 || Players < MaxPlayers; }
    // Random matchmaking may put a player in it.
    bool IsJoinable() const { return IsOpen && IsVisible && HasFreeSeat(); }
    bool operator==(const DirectoryRoom&) const = default;
};

// A live server of the directory.
struct DirectoryServer {
    std::string Id{};
    std::string Address{};
    uint32_t Load = 0;  // what it reported with its last beat (its connections)
    bool operator==(const DirectoryServer&) const = default;
};

// Where a user is: online on a server, in a room there or none ("").
struct DirectoryPresence {
    std::string UserId{};
    bool IsOnline = false;
    std::string Server{};
    std::string Room{};
    bool operator==(const DirectoryPresence&) const = default;
};

// An answer with a value; the value is meaningful when Status is Ok.
template <typename T>
struct DirectoryResult {
    DirectoryStatus Status = DirectoryStatus::Unavailable;
    T Value{};
    bool Ok() const { return Status == DirectoryStatus::Ok; }
};

// The room directory of a cluster as one server sees it: the server registers itself and the
// rooms it hosts, claims room codes that are unique across every server of the directory, and
// looks up rooms, open rooms, servers and users across all of them.
//
// Contracts:
// - The server is named at construction (id and public address); everything it registers is
//   kept alive by Beat. What a server stops beating for leaves the directory within the
//   directory's expiry, and its codes are free again.
// - A code is claimed by one server at a time. A server registers and updates rooms only under
//   codes it holds; RemoveRoom drops the entry and frees the code.
// - Beat also writes again what the server registered, so a directory that lost its contents
//   (restarted empty) is whole again after each server's next beat.
// - Lookups never read the whole listing: by code, the oldest open room and the least loaded
//   server are answered from indexes.
// - Calls are made from one thread; a directory that cannot be reached answers Unavailable at
//   once while it waits to try again.
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;

    // Registers the server (or refreshes it) with its current load, and refreshes every claim,
    // room and presence it registered.
    virtual DirectoryStatus Beat(uint32_t load) = 0;
    // A clean stop: the server, its claims, rooms and presences leave the directory at once
    // (otherwise they would wait for the expiry).
    virtual DirectoryStatus Leave() = 0;

    // Claims `code` for this server: Ok (also when it holds it already), Taken or Unavailable.
    virtual DirectoryStatus ClaimCode(const std::string& code) = 0;
    // Registers or updates a room under a code this server holds (Taken otherwise).
    virtual DirectoryStatus PutRoom(const DirectoryRoom& room) = 0;
    // Drops this server's room and frees its code (a no-op for a code it does not hold).
    virtual DirectoryStatus RemoveRoom(const std::string& code) = 0;

    // The room of that code on any server (NotFound when none).
    virtual DirectoryResult<DirectoryRoom> FindRoom(const std::string& code) = 0;
    // The oldest joinable room on any server (NotFound when none).
    virtual DirectoryResult<DirectoryRoom> OldestOpenRoom() = 0;
    // Visible rooms of every server, oldest first, at most `max`.
    virtual DirectoryResult<std::vector<DirectoryRoom>> ListRooms(size_t max) = 0;
    // The live server with the lowest load (NotFound when none has beaten).
    virtual DirectoryResult<DirectoryServer> LeastLoadedServer() = 0;

    // Tells that `userId` is connected to this server, in `room` ("" for none).
    virtual DirectoryStatus PutPresence(const std::string& userId, const std::string& room) = 0;
    virtual DirectoryStatus RemovePresence(const std::string& userId) = 0;
    // Where each of `userIds` is, in that order (IsOnline false for those not connected).
    virtual DirectoryResult<std::vector<DirectoryPresence>> FindPresence(
        std::span<const std::string> userIds) = 0;
};
