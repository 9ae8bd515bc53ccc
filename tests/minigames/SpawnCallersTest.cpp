#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minigames/ObjectsSpawner.h"
#include "minigames/SpawnCallerByDistance.h"
#include "minigames/SpawnCallerByTime.h"
#include "platform/engine/Time.h"
#include "scenery/GameObjectSize.h"
#include "tests/minigames/SpawnerFixture.h"

namespace {

// Counts its spawn calls and returns `Returned` (an object with a size, or nothing).
class CountingSpawner : public ObjectsSpawner {
public:
    GameObject* Spawn() override {
        ++Calls;
        return Returned;
    }
    int Calls = 0;
    GameObject* Returned = nullptr;
};

class SpawnCallerByTimeTest : public SpawnerFixture {
protected:
    // A counting spawner and a time caller on both clients; returns the master's caller.
    SpawnCallerByTime& MakeCaller(const nlohmann::json& fields) {
        Make<CountingSpawner>("Spawner", 10, nlohmann::json::object());
        return Make<SpawnCallerByTime>("Caller", 0, fields);
    }
    static CountingSpawner& SpawnerOf(App& app) {
        return *app.GetScene().FindObjectOfType<CountingSpawner>();
    }
    void Run(float seconds) { _game.Sim().Run(seconds); }
};

TEST_F(SpawnCallerByTimeTest, SpawnsOnlyBetweenStartAndStopOnTheMaster) {
    auto& caller = MakeCaller({{"SpawnTimeDefault", 0.5f}, {"SpawnTimeAccelerationPerSec", 0.0f}});
    Run(2.0f);
    EXPECT_EQ(SpawnerOf(*_master).Calls, 0) << "inactive before the round starts";
    caller.StartGame();
    for (App* app : {_master, _other}) {
        App::Scope scope(*app);
        app->GetScene().FindObjectOfType<SpawnCallerByTime>()->StartGame();
    }
    Run(2.01f);
    EXPECT_EQ(SpawnerOf(*_master).Calls, 4);
    EXPECT_EQ(SpawnerOf(*_other).Calls, 0) << "only the master spawns";
    caller.StopGame();
    Run(2.0f);
    EXPECT_EQ(SpawnerOf(*_master).Calls, 4);
}

struct IntervalCase {
    const char* Name;
    float Default;
    float Acceleration;
    float Seconds;
    float Interval;  // SpawnTimeDefault after Seconds of play
    int MinSpawns;   // spawns during those seconds
    int MaxSpawns;
};

void PrintTo(const IntervalCase& c, std::ostream* out) {
    *out << c.Name;
}

class IntervalTest : public SpawnCallerByTimeTest,
                     public ::testing::WithParamInterface<IntervalCase> {};

// The interval loses the acceleration each second; a spawn takes the interval as it stands.
TEST_P(IntervalTest, IntervalShrinksWithPlay) {
    const IntervalCase& c = GetParam();
    auto& caller = MakeCaller(
        {{"SpawnTimeDefault", c.Default}, {"SpawnTimeAccelerationPerSec", c.Acceleration}});
    caller.StartGame();
    Run(c.Seconds);
    EXPECT_NEAR(caller.SpawnTimeDefault, c.Interval, 0.01f);
    EXPECT_GE(SpawnerOf(*_master).Calls, c.MinSpawns);
    EXPECT_LE(SpawnerOf(*_master).Calls, c.MaxSpawns);
}

// 1 s shrinking by 0.01 s/s: the intervals sum to 30 s after about 35 spawns, to 100 s (the
// interval's zero) after the harmonic-like 1 + 0.99 + ... over 100 s, about 68 spawns.
INSTANTIATE_TEST_SUITE_P(
    Timing, IntervalTest,
    ::testing::Values(IntervalCase{"Steady", 1.0f, 0.0f, 10.3f, 1.0f, 10, 10},
                      IntervalCase{"DefaultsAfterThirtySeconds", 1.0f, 0.01f, 30.0f, 0.7f, 34, 36},
                      IntervalCase{"FastShrink", 2.0f, 0.1f, 10.0f, 1.0f, 6, 7}),
    [](const auto& param) { return std::string(param.param.Name); });

// The interval shrinks to its floor and stays there: spawns then keep that pace, not the
// frames' (here 50 frames a second).
TEST_F(SpawnCallerByTimeTest, IntervalStopsAtItsFloor) {
    auto& caller = MakeCaller(nlohmann::json::object());
    caller.StartGame();
    Run(101.0f);
    EXPECT_FLOAT_EQ(caller.SpawnTimeDefault, caller.SpawnTimeMin);
    const int before = SpawnerOf(*_master).Calls;
    Run(1.0f);
    const int perSecond = SpawnerOf(*_master).Calls - before;
    EXPECT_GE(perSecond, 1);
    EXPECT_LE(perSecond, static_cast<int>(1.0f / caller.SpawnTimeMin) + 1);
}

// Records the simulated time of each spawn call.
class RecordingSpawner : public ObjectsSpawner {
public:
    GameObject* Spawn() override {
        Times.push_back(Time::Now());
        return nullptr;
    }
    std::vector<double> Times;
};

// The seconds of play at which a time caller with the default settings calls its spawner over
// two minutes, on a client stepped `frame` seconds a frame.
std::vector<double> SpawnTimes(float frame) {
    GameSimulation::Options options;
    options.FrameTime = frame;
    GameSimulation game(options);
    App& master = game.AddClient("master");
    EXPECT_TRUE(game.GatherInRoom({&master}, "2323"));
    App::Scope scope(master);
    GameObject& object = master.GetScene().CreateObject("Spawner");
    auto& spawner = object.AddComponent<RecordingSpawner>();
    auto& caller = object.AddComponent<SpawnCallerByTime>();
    game.Sim().Step();
    const double start = Time::Now();
    caller.StartGame();
    game.Sim().Run(120.0f);
    std::vector<double> times;
    for (double t : spawner.Times) {
        times.push_back(t - start);
    }
    return times;
}

// The window steps 60 frames a second and the headless runner 30: the caller spawns at the same
// moments of play in both, within a frame, also once the interval has reached its floor.
TEST(SpawnCallerByTimeRateTest, SpawnsAtTheSameTimesAtEveryFrameRate) {
    const std::vector<double> headless = SpawnTimes(1.0f / 30.0f);
    const std::vector<double> window = SpawnTimes(1.0f / 60.0f);
    ASSERT_EQ(window.size(), headless.size());
    for (size_t i = 0; i < headless.size(); ++i) {
        EXPECT_NEAR(window[i], headless[i], 1.0 / 30.0 + 1e-6) << "spawn " << i;
    }
}

struct DistanceCase {
    const char* Name;
    float Distance;
    bool AddSize;
    float ReturnedSize;  // < 0: the spawner returns nothing
    float Travel;        // moved along x in 0.1-unit steps, one per frame
    int Spawns;
};

void PrintTo(const DistanceCase& c, std::ostream* out) {
    *out << c.Name;
}

class SpawnCallerByDistanceTest : public SpawnerFixture,
                                  public ::testing::WithParamInterface<DistanceCase> {};

// A spawn whenever the observed transform has moved the distance (plus the last object's size
// when asked) since the last spawn; nothing while it stands still.
TEST_P(SpawnCallerByDistanceTest, SpawnsPerDistanceTravelled) {
    const DistanceCase& c = GetParam();
    auto& spawner = Make<CountingSpawner>("Spawner", 10, nlohmann::json::object());
    GameObject* sized = nullptr;
    if (c.ReturnedSize >= 0.0f) {
        App::Scope scope(*_master);
        sized = &_master->GetScene().CreateObject("Sized");
        sized->AddComponent<GameObjectSize>().Size = c.ReturnedSize;
        spawner.Returned = sized;
    }
    auto& caller = Make<SpawnCallerByDistance>(
        "Caller", 0, {{"_distance", c.Distance}, {"_addGameObjectSizeToDistance", c.AddSize}},
        {5, 0, 0});
    _game.Sim().Run(1.0f);
    EXPECT_EQ(spawner.Calls, 0) << "nothing spawns before the observed thing moves";
    const int steps = static_cast<int>(c.Travel / 0.1f + 0.5f);
    for (int i = 1; i <= steps; ++i) {
        for (App* app : {_master, _other}) {
            app->GetScene().Find("Caller")->GetTransform().SetPosition(
                {5.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
        }
        _game.Sim().Step();
    }
    EXPECT_EQ(spawner.Calls, c.Spawns);
    EXPECT_EQ(_other->GetScene().FindObjectOfType<CountingSpawner>()->Calls, 0);
    (void)caller;
}

// Travel 10.05 in 0.1 steps: distance 2 spawns at 2, 4, ..., 10; with size 1 added after the
// first spawn, at 2, 5, 8; a spawner returning nothing keeps the size at 0.
INSTANTIATE_TEST_SUITE_P(
    Timing, SpawnCallerByDistanceTest,
    ::testing::Values(DistanceCase{"PlainDistance", 2.0f, false, -1.0f, 10.05f, 5},
                      DistanceCase{"SizeIgnoredWithoutTheFlag", 2.0f, false, 1.0f, 10.05f, 5},
                      DistanceCase{"SizeAddedAfterTheFirstSpawn", 2.0f, true, 1.0f, 10.05f, 3},
                      DistanceCase{"NothingReturnedKeepsTheSize", 2.0f, true, -1.0f, 10.05f, 5}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
