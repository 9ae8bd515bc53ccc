/*
 * Publishes this server's rooms, load and presence to Redis under keys that expire, and answers
 * lookups from what all servers wrote there. _claims, _rooms and _presence hold what this server
 * wants registered; Beat writes all of it again, so it has to run more often than the expiry.
 * Operations that need Redis go through Connect and then Run, and a failure in either ends in
 * Lose, which drops the connection and delays the next attempt. The sorted sets that serve as
 * indexes do not expire, so lookups remove members whose entry is gone.
 */
#include "platform/directory/RedisRoomDirectory.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/engine/Log.h"

namespace {

// The scripts, loaded once per connection and run by their digest.
namespace script {

// Refreshes the claim of KEYS[1] by ARGV[1] for ARGV[2] ms, claiming it again when it expired
// (or Redis restarted empty). 1 when ARGV[1] holds it afterwards, 0 when another server does.
constexpr std::string_view RefreshClaim = R"(
local holder = redis.call('GET', KEYS[1])
if holder == ARGV[1] then redis.call('PEXPIRE', KEYS[1], ARGV[2]) return 1 end
if not holder then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) return 1 end
return 0)";

// Writes a room's entry KEYS[2] and its places in the indexes KEYS[3] (visible) and KEYS[4]
// (joinable) when ARGV[1] holds its code KEYS[1]. ARGV: holder, expiry, code, created, visible,
// joinable, then the entry's field-value pairs. 1 when written, 0 when the code is not held.
constexpr std::string_view WriteRoom = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
redis.call('DEL', KEYS[2])
redis.call('HSET', KEYS[2], unpack(ARGV, 7))
redis.call('PEXPIRE', KEYS[2], ARGV[2])
if ARGV[5] == '1' then redis.call('ZADD', KEYS[3], ARGV[4], ARGV[3])
else redis.call('ZREM', KEYS[3], ARGV[3]) end
if ARGV[6] == '1' then redis.call('ZADD', KEYS[4], ARGV[4], ARGV[3])
else redis.call('ZREM', KEYS[4], ARGV[3]) end
return 1)";

// Drops the room of code KEYS[1] (entry KEYS[2], code ARGV[2] in the indexes KEYS[3] and
// KEYS[4]) and frees the code, when ARGV[1] holds it.
constexpr std::string_view RemoveRoom = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then
  redis.call('DEL', KEYS[1], KEYS[2])
  redis.call('ZREM', KEYS[3], ARGV[2])
  redis.call('ZREM', KEYS[4], ARGV[2])
end
return 1)";

// Drops the presence KEYS[1] when server ARGV[1] wrote it.
constexpr std::string_view RemovePresence = R"(
if redis.call('HGET', KEYS[1], 'server') == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 1)";

// Connect stores the digest of All[i] in _scripts[i], and the commands pick theirs by
// RefreshClaimScript and its siblings, so this order has to match those constants.
constexpr std::string_view All[] = {RefreshClaim, WriteRoom, RemoveRoom, RemovePresence};

}  // namespace script

static_assert(std::size(script::All) == 4, "one digest slot per script, in this order");

// How many members of a sorted set a lookup reads at a time.
constexpr size_t IndexBatch = 16;

timeval ToTimeval(std::chrono::milliseconds duration) {
    const auto count = duration.count();
    return timeval{static_cast<time_t>(count / 1000),
                   static_cast<suseconds_t>(count % 1000 * 1000)};
}

// from_chars leaves `value` alone when no number can be read, so a missing or malformed field
// counts as 0.
int64_t ToInteger(std::string_view text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The field-value pairs of an HGETALL reply, by field.
std::map<std::string, std::string, std::less<>> Fields(const redisReply* reply) {
    std::map<std::string, std::string, std::less<>> fields;
    // HGETALL answers a flat array of field, value, field, value, and an empty one for a key that
    // does not exist; callers take an empty map as a sign that the entry is gone.
    if (reply->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i + 1 < reply->elements; i += 2) {
            fields.emplace(std::string(reply->element[i]->str, reply->element[i]->len),
                           std::string(reply->element[i + 1]->str, reply->element[i + 1]->len));
        }
    }
    return fields;
}

std::optional<DirectoryRoom> RoomOf(const std::string& code, const redisReply* reply) {
    auto fields = Fields(reply);
    if (fields.empty()) {
        return std::nullopt;  // expired: its server stopped beating
    }
    DirectoryRoom room;
    room.Code = code;
    room.Server = fields["server"];
    room.Address = fields["address"];
    room.IsOpen = fields["open"] == "1";
    room.IsVisible = fields["visible"] == "1";
    room.Players = static_cast<uint8_t>(ToInteger(fields["players"]));
    room.MaxPlayers = static_cast<uint8_t>(ToInteger(fields["max"]));
    room.CreatedMs = ToInteger(fields["created"]);
    return room;
}

bool IsInteger(const redisReply* reply, long long value) {
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == value;
}

}  // namespace

void RedisRoomDirectory::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

// _expiry and _retry read _options, not the parameter it was moved from, so the class must declare
// _options before both of them.
RedisRoomDirectory::RedisRoomDirectory(RedisEndpoint endpoint, std::string serverId,
                                       std::string address, RedisDirectoryOptions options)
    : _endpoint(std::move(endpoint)),
      _self{std::move(serverId), std::move(address), 0},
      _options(std::move(options)),
      _expiry(std::to_string(_options.Expiry.count())),
      _retry(_options.FirstRetry) {}

RedisRoomDirectory::~RedisRoomDirectory() {
    if (_context != nullptr) {
        redisFree(_context);
    }
}

// An existing connection counts as good without a probe; a dead one shows only when Run fails.
// Before _nextAttempt this returns false at once, so that calls during an outage do not each wait
// for the timeout.
bool RedisRoomDirectory::Connect() {
    if (_context != nullptr) {
        return true;
    }
    if (std::chrono::steady_clock::now() < _nextAttempt) {
        return false;
    }
    const timeval timeout = ToTimeval(_options.Timeout);
    _context = redisConnectWithTimeout(_endpoint.Host.c_str(), _endpoint.Port, timeout);
    if (_context == nullptr || _context->err != 0) {
        // errstr lives inside the context; turning it into the std::string parameter copies it
        // before Lose frees the context.
        Lose(_context == nullptr ? "out of memory" : _context->errstr);
        return false;
    }
    // The timeout given above covers only the connecting; this one bounds the reads and writes
    // that follow.
    redisSetTimeout(_context, timeout);
    std::vector<Command> greeting;
    // AUTH has to come first, because a Redis that asks for a password refuses the other commands
    // until then.
    if (!_endpoint.Password.empty()) {
        greeting.push_back({"AUTH", _endpoint.Password});
    }
    greeting.push_back({"SELECT", std::to_string(_endpoint.Database)});
    for (std::string_view text : script::All) {
        greeting.push_back({"SCRIPT", "LOAD", std::string(text)});
    }
    auto replies = Run(greeting);
    // Run has already called Lose, so _context is null again and the next Connect starts over
    // instead of using a connection without digests.
    if (!replies) {
        return false;
    }
    // The digests are the last replies, in the order of script::All.
    const size_t first = replies->size() - std::size(script::All);
    // Counting from the end allows for the optional AUTH: with it there are six replies and the
    // digests start at 2, without it five and they start at 1. A restarted Redis has lost its
    // scripts, which is why each new connection loads them again.
    for (size_t i = 0; i < std::size(script::All); ++i) {
        const redisReply* digest = (*replies)[first + i].get();
        _scripts[i].assign(digest->str, digest->len);
    }
    if (_reportedLoss) {
        Log::Info("Room directory: connected again to {}", _endpoint.Describe());
    }
    _reportedLoss = false;
    // Reset only after the whole greeting succeeded, so a server that accepts the connection but
    // refuses the password still meets growing waits.
    _retry = _options.FirstRetry;
    return true;
}

// Freeing the context also discards replies not yet read, so a later exchange cannot take them for
// its own. The loss is logged once per outage, until Connect succeeds again.
void RedisRoomDirectory::Lose(const std::string& reason) {
    if (_context != nullptr) {
        redisFree(_context);
        _context = nullptr;
    }
    if (!_reportedLoss) {
        Log::Error("Room directory: {} cannot be reached ({}); retrying", _endpoint.Describe(),
                   reason);
        _reportedLoss = true;
    }
    // The wait is used before it is doubled: with a FirstRetry of 1 s and a LastRetry of 5 s,
    // failures in a row wait 1, 2, 4, 5 and 5 s.
    _nextAttempt = std::chrono::steady_clock::now() + _retry;
    _retry = std::min(_retry * 2, _options.LastRetry);
}

// Sends all commands as one pipeline and returns their replies in the same order, so reply i
// answers command i. The result is all or nothing for the caller, but not for Redis: commands
// before or after a refused one may have taken effect, which is why callers repeat whole writes
// that can be repeated without harm.
std::optional<std::vector<RedisRoomDirectory::Reply>> RedisRoomDirectory::Run(
    const std::vector<Command>& commands) {
    if (_context == nullptr) {
        return std::nullopt;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const Command& command : commands) {
        argv.clear();
        lengths.clear();
        // Lengths travel with the pointers, so a part may hold spaces or zero bytes. hiredis
        // copies the parts into its output buffer, and the first redisGetReply sends them.
        for (const std::string& part : command) {
            argv.push_back(part.data());
            lengths.push_back(part.size());
        }
        if (redisAppendCommandArgv(_context, static_cast<int>(argv.size()), argv.data(),
                                   lengths.data()) != REDIS_OK) {
            Lose(_context->errstr);
            return std::nullopt;
        }
    }
    std::vector<Reply> replies;
    replies.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        if (redisGetReply(_context, &reply) != REDIS_OK || reply == nullptr) {
            Lose(_context->errstr);
            return std::nullopt;
        }
        replies.emplace_back(static_cast<redisReply*>(reply));
    }
    for (const Reply& reply : replies) {
        // A refused command (out of memory, still loading, a wrong password) says nothing about
        // what the directory holds: the whole exchange failed, and is tried again later. Redis'
        // errors name what was refused, never a value.
        if (reply->type == REDIS_REPLY_ERROR) {
            Lose(std::string(reply->str, reply->len));
            return std::nullopt;
        }
    }
    return replies;
}

// With the prefix "p:", Key("room", "AB12") is "p:room:AB12", while an empty name gives a key
// shared by all servers, such as "p:rooms".
std::string RedisRoomDirectory::Key(std::string_view kind, std::string_view name) const {
    std::string key = _options.KeyPrefix;
    key += kind;
    if (!name.empty()) {
        key += ':';
        key += name;
    }
    return key;
}

RedisRoomDirectory::Command RedisRoomDirectory::RefreshClaim(const std::string& code) const {
    return {"EVALSHA", _scripts[RefreshClaimScript], "1", Key("code", code), _self.Id, _expiry};
}

// The "4" tells Redis that four keys follow; the rest become ARGV. The script takes ARGV 1 to 6 by
// position and stores everything from 7, the "server" field, as pairs, so a new control argument
// shifts its indexes. The field names must match those RoomOf reads.
RedisRoomDirectory::Command RedisRoomDirectory::WriteRoom(const DirectoryRoom& room) const {
    const std::string created = std::to_string(room.CreatedMs);
    return {"EVALSHA",
            _scripts[WriteRoomScript],
            "4",
            Key("code", room.Code),
            Key("room", room.Code),
            Key("rooms", ""),
            Key("open", ""),
            _self.Id,
            _expiry,
            room.Code,
            created,
            room.IsVisible ? "1" : "0",
            room.IsJoinable() ? "1" : "0",
            "server",
            _self.Id,
            "address",
            _self.Address,
            "open",
            room.IsOpen ? "1" : "0",
            "visible",
            room.IsVisible ? "1" : "0",
            "players",
            std::to_string(room.Players),
            "max",
            std::to_string(room.MaxPlayers),
            "created",
            created};
}

// Adds two commands, in this order because PEXPIRE does nothing to a key that does not exist yet.
// No holder is checked: the last server to write a user's presence owns it.
void RedisRoomDirectory::WritePresence(std::vector<Command>& commands, const std::string& userId,
                                       const std::string& room) const {
    const std::string key = Key("presence", userId);
    commands.push_back({"HSET", key, "server", _self.Id, "room", room});
    commands.push_back({"PEXPIRE", key, _expiry});
}

// Changes only the local records, since the code in Redis now belongs to another server. `code`
// must not refer to an element of _claims or _rooms, as it is still read after the first erase.
void RedisRoomDirectory::Forget(const std::string& code) {
    Log::Error(
        "Room directory: room code {} was claimed by another server while {} was away; "
        "the room plays on unlisted",
        code, _endpoint.Describe());
    _claims.erase(code);
    _rooms.erase(code);
}

DirectoryStatus RedisRoomDirectory::Beat(uint32_t load) {
    _self.Load = load;
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    const std::string server = Key("server", _self.Id);
    std::vector<Command> commands = {
        {"HSET", server, "address", _self.Address, "load", std::to_string(load)},
        {"PEXPIRE", server, _expiry},
        {"ZADD", Key("servers", ""), std::to_string(load), _self.Id},
    };
    // Per code: the claim, then (for a registered room) its entry.
    std::vector<std::pair<std::string, bool>> written;
    // The claim is refreshed ahead of the room, because the WriteRoom script writes only under a
    // held code. After Redis restarted empty, the refresh claims the code again and the write
    // behind it succeeds.
    for (const std::string& code : _claims) {
        commands.push_back(RefreshClaim(code));
        auto room = _rooms.find(code);
        written.emplace_back(code, room != _rooms.end());
        if (room != _rooms.end()) {
            commands.push_back(WriteRoom(room->second));
        }
    }
    for (const auto& [userId, room] : _presence) {
        WritePresence(commands, userId, room);
    }
    auto replies = Run(commands);
    if (!replies) {
        return DirectoryStatus::Unavailable;
    }
    // The three server commands take replies 0 to 2. With code A that has a room and code B
    // without one, reply 3 is A's claim, 4 its room and 5 B's claim; the presence replies come
    // last and are not read.
    size_t next = 3;
    for (const auto& [code, hasRoom] : written) {
        bool held = IsInteger((*replies)[next++].get(), 1);
        if (hasRoom) {
            // The reply is read before `held` is tested: with the operands swapped, a lost claim
            // would skip next++ and every later code would read the wrong reply.
            held = IsInteger((*replies)[next++].get(), 1) && held;
        }
        if (!held) {
            Forget(code);
        }
    }
    return DirectoryStatus::Ok;
}

DirectoryStatus RedisRoomDirectory::Leave() {
    // Copies, because RemoveRoom and RemovePresence erase from the containers being walked. Both
    // clear the local records even when Redis is away, so a later beat does not register them
    // again.
    const std::vector<std::string> codes(_claims.begin(), _claims.end());
    for (const std::string& code : codes) {
        RemoveRoom(code);
    }
    const std::map<std::string, std::string> presence = _presence;
    for (const auto& [userId, room] : presence) {
        RemovePresence(userId);
    }
    if (!Connect()) {
        return DirectoryStatus::Unavailable;  // all of it expires on its own
    }
    return Run({{"DEL", Key("server", _self.Id)}, {"ZREM", Key("servers", ""), _self.Id}})
               ? DirectoryStatus::Ok
               : DirectoryStatus::Unavailable;
}

DirectoryStatus RedisRoomDirectory::ClaimCode(const std::string& code) {
    // Answered from the local record without asking Redis; a claim lost in the meantime comes to
    // light in the next Beat or PutRoom.
    if (_claims.contains(code)) {
        return DirectoryStatus::Ok;
    }
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    // NX sets the key only when it is absent, and PX in the same command leaves no moment in which
    // a claim exists without an expiry.
    auto replies = Run({{"SET", Key("code", code), _self.Id, "NX", "PX", _expiry}});
    if (!replies) {
        return DirectoryStatus::Unavailable;
    }
    if (replies->front()->type != REDIS_REPLY_STATUS) {
        return DirectoryStatus::Taken;  // nil: another server holds it
    }
    _claims.insert(code);
    return DirectoryStatus::Ok;
}

DirectoryStatus RedisRoomDirectory::PutRoom(const DirectoryRoom& room) {
    if (!_claims.contains(room.Code)) {
        return DirectoryStatus::Taken;
    }
    DirectoryRoom& entry = _rooms[room.Code] = room;
    entry.Server = _self.Id;
    entry.Address = _self.Address;
    // Kept also when Redis is away: the next beat writes it.
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    auto replies = Run({WriteRoom(entry)});
    if (!replies) {
        return DirectoryStatus::Unavailable;
    }
    if (!IsInteger(replies->front().get(), 1)) {
        // Passes the caller's code and not entry.Code, since Forget erases the map element that
        // `entry` refers to.
        Forget(room.Code);
        return DirectoryStatus::Taken;
    }
    return DirectoryStatus::Ok;
}

DirectoryStatus RedisRoomDirectory::RemoveRoom(const std::string& code) {
    // The local records go first, so that no later beat writes the room again, whatever becomes of
    // the exchange below. The script checks the holder once more and leaves a code alone that
    // another server has claimed since.
    if (_claims.erase(code) == 0) {
        return DirectoryStatus::Ok;
    }
    _rooms.erase(code);
    // When Redis is away the claim and the entry expire on their own.
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    auto replies = Run({{"EVALSHA", _scripts[RemoveRoomScript], "4", Key("code", code),
                         Key("room", code), Key("rooms", ""), Key("open", ""), _self.Id, code}});
    return replies ? DirectoryStatus::Ok : DirectoryStatus::Unavailable;
}

DirectoryResult<DirectoryRoom> RedisRoomDirectory::FindRoom(const std::string& code) {
    if (!Connect()) {
        return {};
    }
    auto replies = Run({{"HGETALL", Key("room", code)}});
    if (!replies) {
        return {};
    }
    auto room = RoomOf(code, replies->front().get());
    if (!room) {
        return {DirectoryStatus::NotFound, {}};
    }
    return {DirectoryStatus::Ok, std::move(*room)};
}

// Walks a sorted set from its lowest score, the oldest room, and collects up to `max` rooms that
// `accept` takes. Each batch costs one exchange for the codes and one for all their entries, plus
// one when expired rooms have to be dropped.
template <typename Accept>
DirectoryResult<std::vector<DirectoryRoom>> RedisRoomDirectory::ReadIndex(const std::string& index,
                                                                          size_t max,
                                                                          Accept accept) {
    DirectoryResult<std::vector<DirectoryRoom>> result{DirectoryStatus::Ok, {}};
    if (!Connect()) {
        return {};
    }
    size_t offset = 0;
    while (result.Value.size() < max) {
        // Asks for no more than is still needed: for a `max` of 20 the batches are 16 and then 4
        // if all were taken. The end of ZRANGE is inclusive, hence the - 1 below.
        const size_t count = std::min(IndexBatch, max - result.Value.size());
        auto members =
            Run({{"ZRANGE", index, std::to_string(offset), std::to_string(offset + count - 1)}});
        if (!members) {
            return {};
        }
        const redisReply* list = members->front().get();
        if (list->type != REDIS_REPLY_ARRAY || list->elements == 0) {
            break;
        }
        std::vector<std::string> codes;
        std::vector<Command> reads;
        for (size_t i = 0; i < list->elements; ++i) {
            codes.emplace_back(list->element[i]->str, list->element[i]->len);
            reads.push_back({"HGETALL", Key("room", codes.back())});
        }
        auto entries = Run(reads);
        if (!entries) {
            return {};
        }
        std::vector<Command> stale;
        for (size_t i = 0; i < codes.size(); ++i) {
            auto room = RoomOf(codes[i], (*entries)[i].get());
            if (!room) {
                // The entry expired but its place in the index did not. Should its server return,
                // WriteRoom adds the place again.
                stale.push_back({"ZREM", index, codes[i]});
            } else if (accept(*room) && result.Value.size() < max) {
                result.Value.push_back(std::move(*room));
            }
        }
        if (!stale.empty() && !Run(stale)) {
            return {};
        }
        // Removed members move the rest forward: of 16 read with 3 stale, 13 remain and the next
        // batch starts at 13. Rooms that `accept` refused stay in the index and so count as
        // passed.
        offset += codes.size() - stale.size();
        if (codes.size() < count) {
            break;
        }
    }
    return result;
}

DirectoryResult<DirectoryRoom> RedisRoomDirectory::OldestOpenRoom() {
    // Joinability is tested again on the entry, because index and entry are read in separate
    // exchanges and the room may have filled or closed in between.
    auto found =
        ReadIndex(Key("open", ""), 1, [](const DirectoryRoom& room) { return room.IsJoinable(); });
    if (!found.Ok()) {
        return {found.Status, {}};
    }
    if (found.Value.empty()) {
        return {DirectoryStatus::NotFound, {}};
    }
    return {DirectoryStatus::Ok, std::move(found.Value.front())};
}

DirectoryResult<std::vector<DirectoryRoom>> RedisRoomDirectory::ListRooms(size_t max) {
    return ReadIndex(Key("rooms", ""), max, [](const DirectoryRoom&) { return true; });
}

// The index is scored by load, so the first member whose entry still exists is the answer. Servers
// that stopped beating lose their entry but keep their place, possibly at the very front.
DirectoryResult<DirectoryServer> RedisRoomDirectory::LeastLoadedServer() {
    if (!Connect()) {
        return {};
    }
    const std::string index = Key("servers", "");
    for (;;) {
        auto members = Run({{"ZRANGE", index, "0", std::to_string(IndexBatch - 1)}});
        if (!members) {
            return {};
        }
        const redisReply* list = members->front().get();
        if (list->type != REDIS_REPLY_ARRAY || list->elements == 0) {
            return {DirectoryStatus::NotFound, {}};
        }
        std::vector<std::string> ids;
        std::vector<Command> reads;
        for (size_t i = 0; i < list->elements; ++i) {
            ids.emplace_back(list->element[i]->str, list->element[i]->len);
            reads.push_back({"HGETALL", Key("server", ids.back())});
        }
        auto entries = Run(reads);
        if (!entries) {
            return {};
        }
        std::vector<Command> stale;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto fields = Fields((*entries)[i].get());
            if (!fields.empty()) {
                return {DirectoryStatus::Ok,
                        DirectoryServer{ids[i], fields["address"],
                                        static_cast<uint32_t>(ToInteger(fields["load"]))}};
            }
            stale.push_back({"ZREM", index, ids[i]});
        }
        // Reached only when the whole batch was stale. Removing it brings new members to the
        // front, so the loop reads from 0 again, and it ends with NotFound once the index is
        // empty.
        if (!Run(stale)) {
            return {};
        }
    }
}

DirectoryStatus RedisRoomDirectory::PutPresence(const std::string& userId,
                                                const std::string& room) {
    // Remembered before Redis is tried, so after Unavailable the next successful beat still writes
    // it.
    _presence[userId] = room;
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    std::vector<Command> commands;
    WritePresence(commands, userId, room);
    return Run(commands) ? DirectoryStatus::Ok : DirectoryStatus::Unavailable;
}

DirectoryStatus RedisRoomDirectory::RemovePresence(const std::string& userId) {
    if (_presence.erase(userId) == 0) {
        return DirectoryStatus::Ok;
    }
    if (!Connect()) {
        return DirectoryStatus::Unavailable;
    }
    // The script compares the stored server, so a user who has moved to another server keeps the
    // presence written there.
    auto replies =
        Run({{"EVALSHA", _scripts[RemovePresenceScript], "1", Key("presence", userId), _self.Id}});
    return replies ? DirectoryStatus::Ok : DirectoryStatus::Unavailable;
}

DirectoryResult<std::vector<DirectoryPresence>> RedisRoomDirectory::FindPresence(
    std::span<const std::string> userIds) {
    if (!Connect()) {
        return {};
    }
    std::vector<Command> reads;
    for (const std::string& userId : userIds) {
        reads.push_back({"HGETALL", Key("presence", userId)});
    }
    DirectoryResult<std::vector<DirectoryPresence>> result{DirectoryStatus::Ok, {}};
    // Asking about nobody is Ok with an empty list and needs no exchange, though it does need a
    // connection.
    if (reads.empty()) {
        return result;
    }
    auto replies = Run(reads);
    if (!replies) {
        return {};
    }
    // Replies come in the order of userIds, and an unknown or expired user still gets an entry,
    // marked absent, so positions match.
    for (size_t i = 0; i < userIds.size(); ++i) {
        auto fields = Fields((*replies)[i].get());
        result.Value.push_back(
            fields.empty() ? DirectoryPresence{userIds[i], false, "", ""}
                           : DirectoryPresence{userIds[i], true, fields["server"], fields["room"]});
    }
    return result;
}
