#include <gtest/gtest.h>

#include "tests/sim/RoomSimulationFixture.h"

namespace {

// Read-then-add writes of a score, once a frame for longer than a round trip, at a one-way
// delay per case: "a" is the master, "b" the player whose properties are written.
class PropertyWritesTest : public RoomSimulationFixture,
                           public ::testing::WithParamInterface<float> {
protected:
    PropertyWritesTest() : RoomSimulationFixture({.Delay = GetParam()}) {}

    // A score in the room's properties, or in player "b"'s.
    struct Target {
        const char* Name;
        bool Room;
    };
    static constexpr Target Targets[] = {{"room", true}, {"player", false}};

    const Hashtable& Properties(size_t app, const Target& target) {
        NetworkRoom& room = *Client(app).CurrentRoom();
        return target.Room ? room.CustomProperties() : room.GetPlayer(2)->CustomProperties();
    }
    int Score(size_t app, const Target& target) {
        const Value* score = Properties(app, target).Find("score");
        return score != nullptr ? std::get<int32_t>(score->Raw()) : 0;
    }
    // `app` adds one to the score as it reads it now.
    void AddOne(size_t app, const Target& target) {
        const Hashtable change{{"score", int32_t{Score(app, target) + 1}}};
        NetworkRoom& room = *Client(app).CurrentRoom();
        ASSERT_TRUE(target.Room ? room.SetCustomProperties(change)
                                : room.GetPlayer(2)->SetCustomProperties(change));
    }
    static constexpr int Additions = 40;

    // Long enough for every echo at the largest delay.
    void Settle() { _sim.Run(1.0f); }
};

TEST_P(PropertyWritesTest, OneWriterKeepsEveryAddition) {
    JoinRoom(3);
    for (const Target& target : Targets) {
        SCOPED_TRACE(target.Name);
        for (int frame = 0; frame < Additions; ++frame) {
            AddOne(0, target);
            _sim.Step();
        }
        Settle();
        const std::string notice = target.Room ? "room-props score" : "player-props 2 score";
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Score(i, target), Additions) << "app " << i;
            EXPECT_EQ(LinesStarting(i, notice).size(), size_t{Additions}) << "app " << i;
        }
    }
}

TEST_P(PropertyWritesTest, TwoWritersAtOnceEndAgreed) {
    JoinRoom(3);
    for (const Target& target : Targets) {
        SCOPED_TRACE(target.Name);
        for (int frame = 0; frame < Additions; ++frame) {
            AddOne(0, target);
            AddOne(1, target);
            _sim.Step();
        }
        Settle();
        const int score = Score(0, target);
        EXPECT_GT(score, 0);  // one may lose the other's addition, but all agree
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(Score(i, target), score) << "app " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneWayDelays, PropertyWritesTest,
                         ::testing::Values(0.0f, 0.02f, 0.05f, 0.1f, 0.25f),
                         [](const ::testing::TestParamInfo<float>& delay) {
                             return std::to_string(static_cast<int>(delay.param * 1000)) + "ms";
                         });

}  // namespace
