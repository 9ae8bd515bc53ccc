/*
 * Carries the room service's calls to a RoomDirectory as jobs and brings the answers back without
 * blocking the caller. Reports go to Post; questions go through Ask, which serves a recent entry
 * of _answers or queues a fetch and says Pending, so the caller repeats the question once Poll
 * reports that an answer came. The worker shares _jobs, _asked, _answers and _stopping with the
 * callers under _mutex. _created and _nextBeat have no lock, so the public methods belong on one
 * thread. Once Stop has run, reports and questions no longer reach the directory.
 */
#include "app/server/DirectoryRegistry.h"

#include <fmt/format.h>

namespace {

// Unavailable shares the final return with values outside the enum. Without a default case, a
// compiler that checks enum switches can point out a status added later.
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
                                     std::string address, Mode mode)
    : _directory(directory), _beatEvery(beatEvery), _address(std::move(address)) {
    // An unjoinable _worker is how the other methods recognise inline mode, so the thread is
    // started in this mode only, after the members it uses are built.
    if (mode == Mode::Threaded) {
        _worker = std::thread([this] { Work(); });
    }
}

DirectoryRegistry::~DirectoryRegistry() {
    Stop();
}

void DirectoryRegistry::Stop() {
    // Not joinable means inline or already stopped. _stopping tells them apart, so Leave runs once
    // even when the destructor follows an explicit Stop.
    if (!_worker.joinable()) {
        if (!_stopping) {
            _stopping = true;
            _directory.Leave();
        }
        return;
    }
    {
        // Leave is queued under the same lock that sets _stopping. Post refuses jobs from then on,
        // so Leave is the last job the directory sees.
        std::lock_guard lock(_mutex);
        _jobs.push_back([](RoomDirectory& directory) { directory.Leave(); });
        _stopping = true;
    }
    _wake.notify_one();
    // Waits for the whole queue, however slow the directory is. _mutex must be free here, because
    // the worker takes it between jobs.
    _worker.join();
}

void DirectoryRegistry::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Stopping alone does not end the loop: while jobs remain they are still run, and only an
        // empty queue lets the worker return.
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            return;  // stopping, and everything queued went to the directory
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // The job runs unlocked, so callers can post and ask during a slow directory call. The
        // fetch jobs made by Ask also lock _mutex themselves and would deadlock if it were still
        // held.
        lock.unlock();
        job(_directory);
        lock.lock();
    }
}

// Must be called without _mutex held, since the threaded path locks it. After Stop the job is
// dropped, in either mode.
void DirectoryRegistry::Post(Job job) {
    if (!_worker.joinable()) {
        if (!_stopping) {
            job(_directory);
        }
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            return;
        }
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

DirectoryRegistry::Answer DirectoryRegistry::Ask(const std::string& key,
                                                 std::function<Answer(RoomDirectory&)> fetch) {
    // Inline nothing is cached and Pending is not returned by Ask itself. After Stop the default
    // Answer stands in, with status Unavailable.
    if (!_worker.joinable()) {
        return _stopping ? Answer{} : fetch(_directory);
    }
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(_mutex);
        // An answer that arrived at 1000 ms still serves a question at 1499 ms, but not one at
        // 1500 ms. The expired entry may stay in the map until the new fetch overwrites it or Poll
        // drops it.
        if (auto answer = _answers.find(key);
            answer != _answers.end() && now - answer->second.Arrived < AnswerLife) {
            Answer fresh = answer->second;
            if (key == OldestKey && fresh.Status == RegistryAnswer::Ok) {
                // A room found is acted on at once (joined or redirected to); the next random
                // join asks again rather than crowd into it.
                _answers.erase(answer);
            }
            return fresh;
        }
        // The insert fails while the same question is already being fetched, so a caller that
        // repeats it every turn does not fill the queue.
        if (!_asked.insert(key).second) {
            return {.Status = RegistryAnswer::Pending};
        }
    }
    Post([this, key, fetch = std::move(fetch)](RoomDirectory& directory) {
        Answer answer = fetch(directory);
        // Stamped after the fetch, so the time a slow directory takes is not taken from the
        // answer's life.
        answer.Arrived = std::chrono::steady_clock::now();
        std::lock_guard lock(_mutex);
        // Storing the answer and clearing the key happen under one lock; otherwise a question in
        // between could queue a second fetch.
        _answers.insert_or_assign(key, std::move(answer));
        _asked.erase(key);
        _answered = true;
    });
    return {.Status = RegistryAnswer::Pending};
}

bool DirectoryRegistry::Poll() {
    if (!_worker.joinable()) {
        return false;
    }
    // Answers past their life are dropped; a claim among them that made no room is given back.
    const auto now = std::chrono::steady_clock::now();
    // Names are gathered first and posted after the lock is released, because Post locks _mutex
    // itself.
    std::vector<std::string> unused;
    {
        std::lock_guard lock(_mutex);
        for (auto answer = _answers.begin(); answer != _answers.end();) {
            if (now - answer->second.Arrived < AnswerLife) {
                ++answer;
                continue;
            }
            const std::string& key = answer->first;
            // Only a claim that succeeded holds a code in the directory, and _created has the name
            // once Update has reported the room. For "claim:ABCD" the part after the prefix,
            // "ABCD", is looked up and given back.
            if (key.starts_with(ClaimKey) && answer->second.Status == RegistryAnswer::Ok &&
                !_created.contains(std::string_view(key).substr(ClaimKey.size()))) {
                unused.push_back(key.substr(ClaimKey.size()));
            }
            answer = _answers.erase(answer);
        }
    }
    for (const std::string& name : unused) {
        Post([name](RoomDirectory& directory) { directory.RemoveRoom(name); });
    }
    // Reads and clears the flag in one step, so an answer arriving at this moment is reported now
    // or by the next Poll, not lost.
    return _answered.exchange(false);
}

RegistryAnswer DirectoryRegistry::Claim(const std::string& name) {
    return Ask(std::string(ClaimKey) + name,
               [name](RoomDirectory& directory) {
                   return Answer{.Status = AnswerOf(directory.ClaimCode(name))};
               })
        .Status;
}

void DirectoryRegistry::Update(const protocol::RoomInfo& info, bool isVisible) {
    // try_emplace keeps the time stored by the first Update; later updates of the same room get
    // that value back.
    const int64_t created = _created.try_emplace(info.Name, WallClockMs()).first->second;
    // A directory that is away gets the entry with the next beat after it returns.
    Post([room = DirectoryRoom{.Code = info.Name,
                               .IsOpen = info.IsOpen,
                               .IsVisible = isVisible,
                               .Players = info.PlayerCount,
                               .MaxPlayers = info.MaxPlayers,
                               .CreatedMs = created}](RoomDirectory& directory) {
        directory.PutRoom(room);
    });
}

void DirectoryRegistry::Remove(const std::string& name) {
    // Forgetting the time lets a later room of the same name start with a new age.
    _created.erase(name);
    {
        std::lock_guard lock(_mutex);
        _answers.erase(std::string(ClaimKey) + name);  // the code is free: ask anew
    }
    Post([name](RoomDirectory& directory) { directory.RemoveRoom(name); });
}

RegistryLocation DirectoryRegistry::Located(DirectoryStatus status, std::string address,
                                            std::string name) const {
    if (status != DirectoryStatus::Ok) {
        return {status == DirectoryStatus::NotFound ? RegistryAnswer::NotFound
                                                    : RegistryAnswer::Unavailable};
    }
    // Compared before `address` is moved into the result below. _address is fixed at construction,
    // so the worker reads it without a lock.
    const bool here = address == _address;
    return {RegistryAnswer::Ok, std::move(address), std::move(name), here};
}

RegistryLocation DirectoryRegistry::Locate(const std::string& name) {
    // The "room:" prefix keeps a room's name apart from the claim keys and from fixed keys such as
    // "oldest".
    return Where("room:" + name, [this, name](RoomDirectory& directory) {
        DirectoryResult<DirectoryRoom> found = directory.FindRoom(name);
        return Located(found.Status, std::move(found.Value.Address), std::move(found.Value.Code));
    });
}

RegistryLocation DirectoryRegistry::OldestOpenRoom() {
    return Where(std::string(OldestKey), [this](RoomDirectory& directory) {
        DirectoryResult<DirectoryRoom> found = directory.OldestOpenRoom();
        return Located(found.Status, std::move(found.Value.Address), std::move(found.Value.Code));
    });
}

RegistryLocation DirectoryRegistry::LeastLoadedServer() {
    RegistryLocation target = Where("least-loaded", [this](RoomDirectory& directory) {
        DirectoryResult<DirectoryServer> found = directory.LeastLoadedServer();
        return Located(found.Status, std::move(found.Value.Address), "");
    });
    if (target.Answer == RegistryAnswer::Ok && !target.IsHere) {
        // Matchmaking opens a room there now, so "no open room" no longer holds: the next
        // random join asks again and finds that room. (A room opened here is found among this
        // server's own rooms.)
        std::lock_guard lock(_mutex);
        _answers.erase(std::string(OldestKey));
    }
    return target;
}

RegistryLocation DirectoryRegistry::Where(const std::string& key,
                                          std::function<RegistryLocation(RoomDirectory&)> find) {
    Answer answer = Ask(key, [find = std::move(find)](RoomDirectory& directory) {
        RegistryLocation location = find(directory);
        // The status is copied out before the location is moved; designated initialisers are
        // evaluated in the order written.
        return Answer{.Status = location.Answer, .Location = std::move(location)};
    });
    // A Pending answer carries only a default Location, so the status is passed on explicitly.
    if (answer.Status == RegistryAnswer::Pending) {
        return {RegistryAnswer::Pending};
    }
    return std::move(answer.Location);
}

RegistryAnswer DirectoryRegistry::ListRooms(size_t max, std::vector<protocol::RoomInfo>& rooms) {
    // The limit is part of the key, so a list fetched for 10 rooms does not answer a question for
    // 50.
    Answer answer = Ask(fmt::format("list:{}", max), [max](RoomDirectory& directory) {
        DirectoryResult<std::vector<DirectoryRoom>> listed = directory.ListRooms(max);
        Answer out{.Status = listed.Ok() ? RegistryAnswer::Ok : RegistryAnswer::Unavailable};
        for (DirectoryRoom& room : listed.Value) {
            out.Rooms.push_back(
                {std::move(room.Code), room.Players, room.MaxPlayers, room.IsOpen, false});
        }
        return out;
    });
    // Appends to what the caller already holds; while the answer is Pending there is nothing to
    // add.
    rooms.insert(rooms.end(), answer.Rooms.begin(), answer.Rooms.end());
    return answer.Status;
}

void DirectoryRegistry::Present(const std::string& userId, const std::string& room) {
    // Kept by the directory for the next beat when it is away.
    Post([userId, room](RoomDirectory& directory) { directory.PutPresence(userId, room); });
}

void DirectoryRegistry::Absent(const std::string& userId) {
    Post([userId](RoomDirectory& directory) { directory.RemovePresence(userId); });
}

RegistryAnswer DirectoryRegistry::FindUsers(std::span<const std::string> userIds,
                                            std::vector<protocol::FriendInfo>& found) {
    std::string key = "users";
    for (const std::string& userId : userIds) {
        // The ids "ab" and "c" give "users:2:ab:1:c". The same ids in another order make a
        // separate question.
        key += fmt::format(":{}:{}", userId.size(), userId);  // sized: no two lists share a key
    }
    // Copied because the worker may run the fetch after the caller's span has gone.
    std::vector<std::string> ids(userIds.begin(), userIds.end());
    Answer answer = Ask(key, [ids = std::move(ids)](RoomDirectory& directory) {
        DirectoryResult<std::vector<DirectoryPresence>> presence = directory.FindPresence(ids);
        Answer out{.Status = presence.Ok() ? RegistryAnswer::Ok : RegistryAnswer::Unavailable};
        for (DirectoryPresence& user : presence.Value) {
            out.Friends.push_back({std::move(user.UserId), user.IsOnline, std::move(user.Room)});
        }
        return out;
    });
    found.insert(found.end(), answer.Friends.begin(), answer.Friends.end());
    return answer.Status;
}

void DirectoryRegistry::Tick(uint32_t load) {
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextBeat) {
        return;
    }
    // _nextBeat starts at the clock's epoch, so the first Tick beats. Counting from now rather
    // than from the missed time gives one beat after a stall, not a burst.
    _nextBeat = now + _beatEvery;
    Post([load](RoomDirectory& directory) { directory.Beat(load); });
}
