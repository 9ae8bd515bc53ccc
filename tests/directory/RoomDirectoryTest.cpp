/*
 * Runs each check once on an in-memory directory and once on Redis, through two servers, `a` and
 * `b`, that share one fixture. What one server claims, hosts or announces is looked up through the
 * other, which shows both that it is shared and that only its holder can change it. SetUp makes
 * the servers but sends no beat, so the tests about load or leaving send their own.
 */
#include <gtest/gtest.h>

#include "tests/directory/DirectoryFixture.h"

namespace {

// What every directory does, the in-memory one and the Redis one alike, seen from two servers.
class RoomDirectoryTest : public testing::TestWithParam<DirectoryKind> {
protected:
    void SetUp() override {
        std::string why;
        if (!_fixture.Open(GetParam(), why)) {
            GTEST_SKIP() << why;
        }
        a = _fixture.Server("a", "10.0.0.1:4000");
        b = _fixture.Server("b", "10.0.0.2:4000");
    }

    // Claims and registers a room of `directory`.
    static void Host(RoomDirectory& directory, DirectoryRoom room) {
        // The claim goes first because a put on another server's code gives Taken. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(directory.ClaimCode(room.Code), DirectoryStatus::Ok) << room.Code;
        ASSERT_EQ(directory.PutRoom(room), DirectoryStatus::Ok) << room.Code;
    }

    // Declared first and so destroyed last: the servers go before the fixture they came from.
    DirectoryFixture _fixture;
    std::unique_ptr<RoomDirectory> a;
    std::unique_ptr<RoomDirectory> b;
};

TEST_P(RoomDirectoryTest, ACodeBelongsToOneServerUntilItsRoomIsRemoved) {
    EXPECT_EQ(a->ClaimCode("1234"), DirectoryStatus::Ok);
    EXPECT_EQ(a->ClaimCode("1234"), DirectoryStatus::Ok) << "a holder claims its code again";
    EXPECT_EQ(b->ClaimCode("1234"), DirectoryStatus::Taken);
    EXPECT_EQ(b->PutRoom({.Code = "1234", .MaxPlayers = 4}), DirectoryStatus::Taken);
    EXPECT_EQ(b->FindRoom("1234").Status, DirectoryStatus::NotFound) << "claimed, not listed yet";

    ASSERT_EQ(a->PutRoom({.Code = "1234", .Players = 1, .MaxPlayers = 4, .CreatedMs = 7}),
              DirectoryStatus::Ok);
    auto found = b->FindRoom("1234");
    ASSERT_TRUE(found.Ok());
    // The put named neither server nor address; the directory filled in those of `a`. The two
    // flags were left out as well and come back true.
    EXPECT_EQ(found.Value, (DirectoryRoom{"1234", "a", "10.0.0.1:4000", true, true, 1, 4, 7}));

    // Removing another server's room reports Ok and changes nothing, so the status alone does not
    // tell that a room went away.
    EXPECT_EQ(b->RemoveRoom("1234"), DirectoryStatus::Ok);
    EXPECT_TRUE(b->FindRoom("1234").Ok()) << "only the holder removes a room";
    EXPECT_EQ(a->RemoveRoom("1234"), DirectoryStatus::Ok);
    EXPECT_EQ(b->FindRoom("1234").Status, DirectoryStatus::NotFound);
    EXPECT_EQ(b->ClaimCode("1234"), DirectoryStatus::Ok) << "a removed room frees its code";
}

TEST_P(RoomDirectoryTest, MatchmakingFindsTheOldestJoinableRoomOfAnyServer) {
    // The rooms with the earliest times each fail one condition: 1001 is closed, 1002 hidden and
    // 1003 full. So 1004, created fourth, is the first that can be joined.
    Host(*a, {.Code = "1001", .IsOpen = false, .Players = 1, .MaxPlayers = 4, .CreatedMs = 100});
    Host(*b, {.Code = "1002", .IsVisible = false, .Players = 1, .MaxPlayers = 4, .CreatedMs = 200});
    Host(*a, {.Code = "1003", .Players = 4, .MaxPlayers = 4, .CreatedMs = 300});
    Host(*b, {.Code = "1004", .Players = 2, .MaxPlayers = 4, .CreatedMs = 400});
    Host(*a, {.Code = "1005", .Players = 1, .MaxPlayers = 4, .CreatedMs = 500});

    struct Step {
        const char* Change;  // the code whose room changes before the lookup ("" for none)
        DirectoryRoom Room;
        const char* Oldest;  // the code matchmaking picks then ("" for none)
    };
    // The steps build on each other. Filling 1004 leaves 1005; a free place in 1003 puts that
    // older room (300) ahead; closing 1003 brings back 1005; hiding 1005 leaves nothing to join.
    const Step steps[] = {
        {"", {}, "1004"},
        {"1004", {.Code = "1004", .Players = 4, .MaxPlayers = 4, .CreatedMs = 400}, "1005"},
        {"1003", {.Code = "1003", .Players = 3, .MaxPlayers = 4, .CreatedMs = 300}, "1003"},
        {"1003", {.Code = "1003", .IsOpen = false, .MaxPlayers = 4, .CreatedMs = 300}, "1005"},
        {"1005", {.Code = "1005", .IsVisible = false, .MaxPlayers = 4, .CreatedMs = 500}, ""},
    };
    for (const Step& step : steps) {
        if (*step.Change != '\0') {
            // Only the holder can write a room: `b` hosts 1004, `a` hosts 1003 and 1005. A new
            // step for 1002 would need this choice extended.
            RoomDirectory& holder = (step.Room.Code == "1004") ? *b : *a;
            ASSERT_EQ(holder.PutRoom(step.Room), DirectoryStatus::Ok);
        }
        auto oldest = b->OldestOpenRoom();
        if (*step.Oldest == '\0') {
            EXPECT_EQ(oldest.Status, DirectoryStatus::NotFound) << "after " << step.Change;
        } else {
            ASSERT_TRUE(oldest.Ok()) << "after " << step.Change;
            EXPECT_EQ(oldest.Value.Code, step.Oldest) << "after " << step.Change;
        }
    }
}

TEST_P(RoomDirectoryTest, TheRoomListHoldsVisibleRoomsOfEveryServerOldestFirst) {
    // 2003 is put first but created at 30, after 2001 at 10, so the order of the puts is not the
    // order expected. 2004 is closed and full, which matchmaking would pass over, yet it belongs
    // in the list.
    Host(*b, {.Code = "2003", .MaxPlayers = 4, .CreatedMs = 30});
    Host(*a, {.Code = "2001", .MaxPlayers = 4, .CreatedMs = 10});
    Host(*a, {.Code = "2002", .IsVisible = false, .MaxPlayers = 4, .CreatedMs = 20});
    Host(*b, {.Code = "2004", .IsOpen = false, .Players = 4, .MaxPlayers = 4, .CreatedMs = 40});

    auto codes = [](const DirectoryResult<std::vector<DirectoryRoom>>& list) {
        std::vector<std::string> result;
        for (const DirectoryRoom& room : list.Value) {
            result.push_back(room.Code);
        }
        return result;
    };
    EXPECT_EQ(codes(a->ListRooms(10)), (std::vector<std::string>{"2001", "2003", "2004"}));
    // The limit keeps the oldest rooms: of the three visible ones, 2004 is left out.
    EXPECT_EQ(codes(b->ListRooms(2)), (std::vector<std::string>{"2001", "2003"}));
    ASSERT_EQ(a->RemoveRoom("2001"), DirectoryStatus::Ok);
    EXPECT_EQ(codes(b->ListRooms(10)), (std::vector<std::string>{"2003", "2004"}));
}

TEST_P(RoomDirectoryTest, NewRoomsGoToTheLeastLoadedServer) {
    EXPECT_EQ(a->LeastLoadedServer().Status, DirectoryStatus::NotFound) << "nobody beat yet";
    ASSERT_EQ(a->Beat(10), DirectoryStatus::Ok);
    ASSERT_EQ(b->Beat(3), DirectoryStatus::Ok);
    auto least = a->LeastLoadedServer();
    ASSERT_TRUE(least.Ok());
    EXPECT_EQ(least.Value, (DirectoryServer{"b", "10.0.0.2:4000", 3}));
    // A new beat replaces the old load: 20 instead of 3 puts `b` behind the 10 of `a`.
    ASSERT_EQ(b->Beat(20), DirectoryStatus::Ok);
    EXPECT_EQ(b->LeastLoadedServer().Value.Id, "a");
}

TEST_P(RoomDirectoryTest, AServerThatStopsCleanlyLeavesAtOnce) {
    ASSERT_EQ(a->Beat(1), DirectoryStatus::Ok);
    // `b` reports more load than `a`, so it is named below only if `a` is really gone.
    ASSERT_EQ(b->Beat(9), DirectoryStatus::Ok);
    Host(*a, {.Code = "1234", .MaxPlayers = 4, .CreatedMs = 1});
    ASSERT_EQ(a->PutPresence("ann", "1234"), DirectoryStatus::Ok);
    ASSERT_EQ(a->Leave(), DirectoryStatus::Ok);
    EXPECT_EQ(b->LeastLoadedServer().Value.Id, "b");
    EXPECT_EQ(b->FindRoom("1234").Status, DirectoryStatus::NotFound);
    EXPECT_EQ(b->OldestOpenRoom().Status, DirectoryStatus::NotFound);
    EXPECT_FALSE(b->FindPresence(std::vector<std::string>{"ann"}).Value.front().IsOnline);
    EXPECT_EQ(b->ClaimCode("1234"), DirectoryStatus::Ok);
}

TEST_P(RoomDirectoryTest, FriendsAreFoundOnEveryServer) {
    ASSERT_EQ(a->PutPresence("ann", "1234"), DirectoryStatus::Ok);
    ASSERT_EQ(b->PutPresence("bob", ""), DirectoryStatus::Ok);
    const std::vector<std::string> ids = {"bob", "cat", "ann"};
    auto found = b->FindPresence(ids);
    ASSERT_TRUE(found.Ok());
    // Answers come in the order of the ids, one for each, with an offline entry for the unknown
    // `cat`; the index 2 below relies on that.
    EXPECT_EQ(found.Value,
              (std::vector<DirectoryPresence>{
                  {"bob", true, "b", ""}, {"cat", false, "", ""}, {"ann", true, "a", "1234"}}));
    ASSERT_EQ(b->RemovePresence("ann"), DirectoryStatus::Ok);
    EXPECT_TRUE(b->FindPresence(ids).Value[2].IsOnline) << "only its server removes a presence";
    ASSERT_EQ(a->RemovePresence("ann"), DirectoryStatus::Ok);
    EXPECT_FALSE(b->FindPresence(ids).Value[2].IsOnline);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoomDirectoryTest,
                         testing::Values(DirectoryKind::Local, DirectoryKind::Redis), KindName);

}  // namespace
