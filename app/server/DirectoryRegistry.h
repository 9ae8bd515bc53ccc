#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/directory/RoomDirectory.h"
#include "platform/net/service/RoomRegistry.h"

// The room service's registry over a room directory: the server's rooms go to the directory as
// they change, their codes are claimed there, and the server beats while it runs. The first
// time a room is seen here is its age in the directory (wall clock, shared by every host).
//
// Threaded, the directory is called from a worker thread of its own, so a directory that is
// slow or gone never holds up the server's loop: reports are queued in order, and questions are
// answered Pending while the worker fetches them. A fetched answer stays good for AnswerLife
// (asking again within it gets it at once, so a request that needs several answers gathers
// them), but an oldest open room found serves one request only, and "no open room" ends when a
// least loaded server elsewhere is named (matchmaking opens a room there); a claim that made no
// room within it is given back.
// Inline (tests on one thread), every call goes to the directory at once.
class DirectoryRegistry : public RoomRegistry {
public:
    enum class Mode { Threaded, Inline };
    static constexpr std::chrono::milliseconds AnswerLife{500};

    // `directory` must outlive the registry and, threaded, is not called by anyone else until
    // Stop; beats come at most `beatEvery` apart (well within the directory's expiry).
    // `address` is this server's public address, as the directory knows it.
    DirectoryRegistry(RoomDirectory& directory, std::chrono::milliseconds beatEvery,
                      std::string address, Mode mode = Mode::Threaded);
    // Stops (see Stop).
    ~DirectoryRegistry() override;
    DirectoryRegistry(const DirectoryRegistry&) = delete;
    DirectoryRegistry& operator=(const DirectoryRegistry&) = delete;

    RegistryAnswer Claim(const std::string& name) override;
    void Update(const protocol::RoomInfo& info, bool isVisible) override;
    void Remove(const std::string& name) override;
    RegistryLocation Locate(const std::string& name) override;
    RegistryLocation OldestOpenRoom() override;
    RegistryLocation LeastLoadedServer() override;
    RegistryAnswer ListRooms(size_t max, std::vector<protocol::RoomInfo>& rooms) override;
    void Present(const std::string& userId, const std::string& room) override;
    void Absent(const std::string& userId) override;
    RegistryAnswer FindUsers(std::span<const std::string> userIds,
                             std::vector<protocol::FriendInfo>& found) override;
    bool Poll() override;

    // Beats when one is due, reporting `load` (the server's connections). Call it from the
    // server's loop, which wakes at least every few hundred milliseconds.
    void Tick(uint32_t load);
    // A clean stop: what is queued goes to the directory, then the server leaves it (Leave);
    // the worker ends. Later calls do nothing.
    void Stop();

private:
    // An answer from the directory, as the service asks for it.
    struct Answer {
        RegistryAnswer Status = RegistryAnswer::Unavailable;
        RegistryLocation Location{};
        std::vector<protocol::FriendInfo> Friends{};
        std::vector<protocol::RoomInfo> Rooms{};
        std::chrono::steady_clock::time_point Arrived{};
    };
    using Job = std::function<void(RoomDirectory&)>;
    static constexpr std::string_view ClaimKey = "claim:";
    static constexpr std::string_view OldestKey = "oldest";

    // The answer to question `key` when it came within AnswerLife; otherwise `fetch` is queued
    // (once per key) and the answer is Pending.
    Answer Ask(const std::string& key, std::function<Answer(RoomDirectory&)> fetch);
    // Ask for a location found by `find`.
    RegistryLocation Where(const std::string& key,
                           std::function<RegistryLocation(RoomDirectory&)> find);
    // Runs `job` on the directory: queued for the worker, or at once inline.
    void Post(Job job);
    void Work();
    // A registry answer for a directory lookup that found `address` (and room `name`).
    RegistryLocation Located(DirectoryStatus status, std::string address, std::string name) const;

    RoomDirectory& _directory;
    std::chrono::milliseconds _beatEvery;
    std::string _address;
    std::chrono::steady_clock::time_point _nextBeat{};
    std::map<std::string, int64_t, std::less<>> _created;  // room -> wall-clock ms of creation

    // Shared with the worker, under _mutex.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::map<std::string, Answer, std::less<>> _answers;  // by question
    std::set<std::string, std::less<>> _asked;            // questions being fetched
    bool _stopping = false;
    std::atomic<bool> _answered{false};
    std::thread _worker;  // not joinable inline and after Stop
};
