#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/directory/RedisEndpoint.h"
#include "platform/directory/RoomDirectory.h"

struct redisContext;
struct redisReply;

struct RedisDirectoryOptions {
    // How long a server's entries outlive its last beat (its heartbeat key, codes, rooms and
    // presence); beat well within it. At most 10 s.
    std::chrono::milliseconds Expiry{6000};
    // Bound of a connect and of each exchange with Redis.
    std::chrono::milliseconds Timeout{250};
    // Waits before reconnecting after a failure: the first, doubled on each failure up to the last.
    std::chrono::milliseconds FirstRetry{100};
    std::chrono::milliseconds LastRetry{4000};
    // Put before every key, so that several clusters may share one Redis.
    std::string KeyPrefix = "fourfold:";
};

// The directory in Redis (over hiredis), shared by every server that names the same Redis.
//
// Keys (P is the key prefix):
//   P server:ID      hash {address, load}, expires          the heartbeat of server ID
//   P servers        sorted set ID by load                  least loaded server
//   P code:CODE      string ID, SET NX, expires             the claim of a code
//   P room:CODE      hash of the room's entry, expires      lookup by code
//   P rooms          sorted set CODE by creation            room list (visible rooms)
//   P open           sorted set CODE by creation            matchmaking (joinable rooms)
//   P presence:USER  hash {server, room}, expires           friend search
// Members of the sorted sets whose entry expired are dropped by the lookups that meet them.
//
// The client keeps what its server registered and writes it again with every beat, so a
// restarted Redis is filled again. While Redis cannot be reached, calls answer Unavailable
// without waiting and the client reconnects with a growing wait. The process must ignore
// SIGPIPE (as a server does): a write to a Redis that has gone must fail, not end the process.
class RedisRoomDirectory : public RoomDirectory {
public:
    RedisRoomDirectory(RedisEndpoint endpoint, std::string serverId, std::string address,
                       RedisDirectoryOptions options = {});
    ~RedisRoomDirectory() override;
    RedisRoomDirectory(const RedisRoomDirectory&) = delete;
    RedisRoomDirectory& operator=(const RedisRoomDirectory&) = delete;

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

    // Connected to Redis now.
    bool IsConnected() const { return _context != nullptr; }

    using Command = std::vector<std::string>;
    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

private:
    // Connects when not connected and the wait since the last failure has passed.
    bool Connect();
    // Forgets the connection after a failure and schedules the next attempt.
    void Lose(const std::string& reason);
    // Sends `commands` as one pipeline; their replies in order, or nullopt when Redis failed or
    // refused any of them (the connection is then dropped, to be made again after a wait).
    std::optional<std::vector<Reply>> Run(const std::vector<Command>& commands);

    std::string Key(std::string_view kind, std::string_view name) const;
    Command RefreshClaim(const std::string& code) const;
    Command WriteRoom(const DirectoryRoom& room) const;
    void WritePresence(std::vector<Command>& commands, const std::string& userId,
                       const std::string& room) const;
    // Reads the rooms of the sorted set `index` from the oldest on, dropping members whose
    // entry expired, until `max` rooms that pass `accept` are found or the set ends.
    template <typename Accept>
    DirectoryResult<std::vector<DirectoryRoom>> ReadIndex(const std::string& index, size_t max,
                                                          Accept accept);
    // Forgets a code this server lost to another (its claim expired meanwhile).
    void Forget(const std::string& code);

    // The digests of the scripts on the current connection (loaded when it is made; a Redis
    // that restarts drops the connection, so they are never stale).
    enum ScriptIndex {
        RefreshClaimScript,
        WriteRoomScript,
        RemoveRoomScript,
        RemovePresenceScript
    };
    std::array<std::string, 4> _scripts;

    RedisEndpoint _endpoint;
    DirectoryServer _self;
    RedisDirectoryOptions _options;
    std::string _expiry;  // options.Expiry in milliseconds, as Redis reads it

    redisContext* _context = nullptr;
    std::chrono::steady_clock::time_point _nextAttempt{};
    std::chrono::milliseconds _retry;
    bool _reportedLoss = false;

    std::set<std::string> _claims;                 // codes held
    std::map<std::string, DirectoryRoom> _rooms;   // rooms registered, by code
    std::map<std::string, std::string> _presence;  // user id -> room
};
