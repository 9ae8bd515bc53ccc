#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/server/DirectoryRegistry.h"
#include "platform/directory/LocalRoomDirectory.h"

using namespace std::chrono_literals;

namespace {

// A directory whose lookups by code wait until the test opens its gate, as a Redis that hangs.
class GatedDirectory : public LocalRoomDirectory {
public:
    using LocalRoomDirectory::LocalRoomDirectory;

    DirectoryResult<DirectoryRoom> FindRoom(const std::string& code) override {
        std::unique_lock lock(_mutex);
        _opened.wait(lock, [this] { return _open; });
        return LocalRoomDirectory::FindRoom(code);
    }
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _opened.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

// Polls `registry` until answers came, within a bound; whether they did.
bool WaitForAnswers(DirectoryRegistry& registry) {
    for (int i = 0; i < 400; ++i) {
        if (registry.Poll()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(DirectoryRegistryTest, ASlowDirectoryNeverHoldsUpTheCaller) {
    LocalRoomDirectory other("b", "b.test:2");
    GatedDirectory directory(other.SharedStore(), "a", "a.test:1");
    ASSERT_EQ(other.ClaimCode("4321"), DirectoryStatus::Ok);
    ASSERT_EQ(other.PutRoom({.Code = "4321", .Players = 1, .MaxPlayers = 4}), DirectoryStatus::Ok);
    DirectoryRegistry registry(directory, 1s, "a.test:1");

    // Asked while the directory hangs: the answer is on its way, and reports queue behind it.
    EXPECT_EQ(registry.Locate("4321").Answer, RegistryAnswer::Pending);
    registry.Update({"1111", 1, 4, true, false}, true);
    EXPECT_EQ(registry.Locate("4321").Answer, RegistryAnswer::Pending) << "asked once";

    directory.Open();
    ASSERT_TRUE(WaitForAnswers(registry));
    const RegistryLocation found = registry.Locate("4321");
    EXPECT_EQ(found.Answer, RegistryAnswer::Ok);
    EXPECT_EQ(found.Address, "b.test:2");
    EXPECT_FALSE(found.IsHere);
}

TEST(DirectoryRegistryTest, AClaimThatMadeNoRoomIsGivenBack) {
    LocalRoomDirectory directory("a", "a.test:1");
    LocalRoomDirectory other(directory.SharedStore(), "b", "b.test:2");
    DirectoryRegistry registry(directory, 1s, "a.test:1");
    ASSERT_EQ(registry.Claim("4321"), RegistryAnswer::Pending);
    ASSERT_TRUE(WaitForAnswers(registry));
    ASSERT_EQ(registry.Claim("4321"), RegistryAnswer::Ok);
    EXPECT_EQ(other.ClaimCode("4321"), DirectoryStatus::Taken);

    // Its asker went away before making the room: once the answer is past its life, the code
    // is free again (well before the claim's own expiry).
    std::this_thread::sleep_for(DirectoryRegistry::AnswerLife + 50ms);
    registry.Poll();
    DirectoryStatus claim = DirectoryStatus::Taken;
    for (int i = 0; i < 200 && claim != DirectoryStatus::Ok; ++i) {
        std::this_thread::sleep_for(5ms);
        claim = other.ClaimCode("4321");
    }
    EXPECT_EQ(claim, DirectoryStatus::Ok);
}

// Matchmaking found no open room and sends the room it makes to the less loaded B: the next
// random join, a moment later, must find that room rather than the "none open" just fetched.
TEST(DirectoryRegistryTest, ARoomMadeElsewhereByMatchmakingIsFoundByTheNextRandomJoin) {
    LocalRoomDirectory directory("a", "a.test:1");
    LocalRoomDirectory other(directory.SharedStore(), "b", "b.test:2");
    ASSERT_EQ(directory.Beat(5), DirectoryStatus::Ok);
    ASSERT_EQ(other.Beat(0), DirectoryStatus::Ok);
    DirectoryRegistry registry(directory, 1s, "a.test:1");
    const auto ask = [&](const std::function<RegistryLocation()>& question) {
        RegistryLocation answer = question();
        for (int i = 0; i < 400 && answer.Answer == RegistryAnswer::Pending; ++i) {
            std::this_thread::sleep_for(5ms);
            registry.Poll();
            answer = question();
        }
        return answer;
    };
    const auto oldest = [&] { return registry.OldestOpenRoom(); };
    ASSERT_EQ(ask(oldest).Answer, RegistryAnswer::NotFound);
    const RegistryLocation target = ask([&] { return registry.LeastLoadedServer(); });
    ASSERT_EQ(target.Address, "b.test:2");

    ASSERT_EQ(other.ClaimCode("room-1"), DirectoryStatus::Ok);
    ASSERT_EQ(other.PutRoom({.Code = "room-1", .Players = 1, .MaxPlayers = 4, .CreatedMs = 1}),
              DirectoryStatus::Ok);
    const RegistryLocation found = ask(oldest);
    EXPECT_EQ(found.Answer, RegistryAnswer::Ok);
    EXPECT_EQ(found.Name, "room-1");
    EXPECT_EQ(found.Address, "b.test:2");
}

}  // namespace
