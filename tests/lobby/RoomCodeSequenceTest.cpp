#include "lobby/RoomCodeSequence.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lobby/GameConnectionMenuController.h"
#include "platform/engine/App.h"
#include "platform/engine/EntropySource.h"
#include "platform/engine/Random.h"

namespace {

// Every walk, whatever its start and step, names each code "1000".."9999" once in Count draws.
TEST(RoomCodeSequenceTest, AWalkCoversTheWholeCodeSpace) {
    for (uint64_t seed : {1ull, 2ull, 77ull, 123456789ull}) {
        EntropySource source(seed);
        RoomCodeSequence codes(source);
        std::set<std::string> seen;
        for (int i = 0; i < RoomCodeSequence::Count; ++i) {
            seen.insert(codes.Next());
        }
        EXPECT_TRUE(codes.Exhausted());
        ASSERT_EQ(seen.size(), static_cast<size_t>(RoomCodeSequence::Count)) << seed;
        EXPECT_EQ(*seen.begin(), "1000");
        EXPECT_EQ(*seen.rbegin(), "9999");
    }
}

// Two processes started with the same seed draw different room codes, and drawing them leaves
// the app's seeded generator, and so the match, as it was.
TEST(RoomCodeSequenceTest, CodesDoNotFollowTheMatchSeed) {
    std::vector<std::string> series[2];
    for (auto& codes : series) {
        App app(App::Options{"player", 1});
        App::Scope scope(app);
        for (int i = 0; i < 4; ++i) {
            codes.push_back(GameConnectionMenuController::GenerateRandomRoomName());
        }
        RoomCodeSequence walk(EntropySource::Of(app));
        codes.push_back(walk.Next());
        EXPECT_EQ(app.GetRandom().NextBits(), Random(1).NextBits());
    }
    EXPECT_NE(series[0], series[1]);
}

}  // namespace
