/*
 * Runs coroutines on a component and steps the app a tenth of a second at a time, then reads what
 * they logged. Entries other than the ticks carry the time in tenths, so the strings show in which
 * frame a wait ended. Routines are started and stopped under an App::Scope, while stepping happens
 * outside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"

namespace {

// Steps live outside the component, so they can be read after it is destroyed.
class Runner : public Component {
public:
    explicit Runner(std::vector<std::string>& steps) : Steps(steps) {}
    std::vector<std::string>& Steps;
    bool Flag = false;

    Routine WaitTwice() {
        Steps.push_back("begin " + Now());
        co_await WaitForSeconds{0.5f};
        Steps.push_back("half " + Now());
        co_await NextFrame{};
        Steps.push_back("next " + Now());
        co_await WaitUntil{[this] { return Flag; }};
        Steps.push_back("flag " + Now());
    }
    Routine Child() {
        co_await WaitForSeconds{0.2f};
        Steps.push_back("child " + Now());
    }
    Routine Parent() {
        co_await Child();
        Steps.push_back("parent " + Now());
    }
    Routine Forever() {
        while (true) {
            co_await NextFrame{};
            Steps.push_back("tick");
        }
    }

private:
    // Tenths of a second, rounded by adding 0.5: five steps of 0.1f may sum to slightly under 0.5,
    // and plain truncation would then print 4.
    static std::string Now() { return std::to_string(static_cast<int>(Time::Now() * 10 + 0.5)); }
};

struct RoutineTest : ::testing::Test {
    App app{App::Options{"routines", 1}};
    std::vector<std::string> steps;
    Runner* runner = nullptr;
    void SetUp() override {
        App::Scope scope(app);
        runner = &app.GetScene().CreateObject("r").AddComponent<Runner>(steps);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app.Step(0.1f);
        }
    }
};

TEST_F(RoutineTest, WaitsForSecondsFramesAndConditions) {
    {
        App::Scope scope(app);
        runner->StartRoutine(runner->WaitTwice());
    }
    EXPECT_EQ(runner->Steps, std::vector<std::string>{"begin 0"});  // ran to its first wait
    Frames(5);
    EXPECT_EQ(runner->Steps.back(), "half 5");
    Frames(1);
    EXPECT_EQ(runner->Steps.back(), "next 6");
    // Flag is still false for these three frames, so nothing is logged; the next frame, the tenth,
    // sees it set and ends the routine.
    Frames(3);
    EXPECT_EQ(runner->Steps.size(), 3u);
    runner->Flag = true;
    Frames(1);
    EXPECT_EQ(runner->Steps.back(), "flag 10");
    EXPECT_EQ(app.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAChild) {
    {
        App::Scope scope(app);
        runner->StartRoutine(runner->Parent());
    }
    Frames(4);
    // The child's wait ends in the second frame, and the parent goes on one frame later, not in
    // the same one.
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"child 2", "parent 3"}));
}

TEST_F(RoutineTest, StopsWithItsObjectAndOnRequest) {
    RoutineId id;
    {
        App::Scope scope(app);
        id = runner->StartRoutine(runner->Forever());
    }
    Frames(3);
    EXPECT_EQ(runner->Steps.size(), 3u);
    {
        App::Scope scope(app);
        runner->StopRoutine(id);
    }
    Frames(3);
    EXPECT_EQ(runner->Steps.size(), 3u);
    {
        App::Scope scope(app);
        // Deactivated before a frame passes, this routine reaches its first wait but never logs a
        // tick, so the count stays 3.
        runner->StartRoutine(runner->Forever());
        runner->GetGameObject().SetActive(false);
    }
    Frames(3);
    EXPECT_EQ(runner->Steps.size(), 3u);
    EXPECT_EQ(app.GetRoutines().Count(), 0u);
    {
        App::Scope scope(app);
        runner->GetGameObject().SetActive(true);
        runner->StartRoutine(runner->Forever());
        runner->GetGameObject().Destroy();
    }
    Frames(3);  // the routine's owner is gone: it is dropped, never resumed
    // Reads the fixture's vector, since runner dangles once its object is destroyed.
    EXPECT_EQ(steps.size(), 3u);
}

}  // namespace
