#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Operations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReleaseContracts.h"

namespace {

class Caller : public Component {
public:
    std::vector<double> Ticks;
    std::vector<double> Tocks;
    void Tick() { Ticks.push_back(Time::Now()); }
    void Tock() { Tocks.push_back(Time::Now()); }
    void Bind(Operations& ops) override {
        ops.Call("Tick", &Caller::Tick);
        ops.Call("Tock", &Caller::Tock);
    }
};

struct InvokeTest : ::testing::Test {
    App app{App::Options{"invoke", 1}};
    Caller* caller = nullptr;
    void SetUp() override {
        App::Scope scope(app);
        caller = &app.GetScene().CreateObject("c").AddComponent<Caller>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            app.Step(dt);
        }
    }
};

TEST_F(InvokeTest, DelayedCallRunsOnceWhenDue) {
    {
        App::Scope scope(app);
        caller->Invoke("Tick", 0.25f);
    }
    Frames(2);
    EXPECT_TRUE(caller->Ticks.empty());
    Frames(1);
    ASSERT_EQ(caller->Ticks.size(), 1u);
    EXPECT_NEAR(caller->Ticks[0], 0.3, 1e-6);
    Frames(5);
    EXPECT_EQ(caller->Ticks.size(), 1u);
}

TEST_F(InvokeTest, CancelAndRescheduleKeepsOnlyTheNewCall) {
    {
        App::Scope scope(app);
        caller->Invoke("Tick", 0.2f);
        caller->Invoke("Tock", 0.2f);
    }
    Frames(1);
    {
        App::Scope scope(app);
        caller->CancelInvoke("Tick");
        caller->Invoke("Tick", 0.5f);
        EXPECT_TRUE(caller->IsInvoking("Tick"));
    }
    Frames(3);
    EXPECT_TRUE(caller->Ticks.empty());
    EXPECT_EQ(caller->Tocks.size(), 1u);  // the other operation was not cancelled
    Frames(3);
    ASSERT_EQ(caller->Ticks.size(), 1u);
    EXPECT_NEAR(caller->Ticks[0], 0.6, 1e-6);
}

TEST_F(InvokeTest, RepeatingCallRepeatsUntilCancelled) {
    {
        App::Scope scope(app);
        caller->InvokeRepeating("Tick", 0.1f, 0.2f);
    }
    Frames(6);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(caller->Ticks.size(), 3u);
    {
        App::Scope scope(app);
        caller->CancelInvoke();
    }
    Frames(6);
    EXPECT_EQ(caller->Ticks.size(), 3u);
}

TEST_F(InvokeTest, CallsOfADestroyedObjectNeverRun) {
    {
        App::Scope scope(app);
        caller->Invoke("Tick", 0.3f);
        caller->GetGameObject().Destroy();
    }
    Frames(5);  // the component is gone: nothing runs, nothing crashes
    EXPECT_EQ(app.GetInvoker().Count(), 0u);
}

TEST_F(InvokeTest, UnknownOperationIsABrokenContractThatSchedulesNothing) {
    ReleaseContracts release;
    LogCapture log;
    App::Scope scope(app);
    caller->Invoke("NoSuchOperation", 0.1f);
    EXPECT_THAT(log.Errors(),
                ErrorsAre({"Broken contract: Invoke: no operation \"NoSuchOperation\""}));
    EXPECT_EQ(app.GetInvoker().Count(), 0u);
}

TEST_F(InvokeTest, TimeScaleZeroPausesDelayedCalls) {
    {
        App::Scope scope(app);
        caller->Invoke("Tick", 0.1f);
        Time::SetTimeScale(0.0f);
    }
    Frames(5);
    EXPECT_TRUE(caller->Ticks.empty());
    {
        App::Scope scope(app);
        Time::SetTimeScale(1.0f);
    }
    Frames(1);
    EXPECT_EQ(caller->Ticks.size(), 1u);
}

class Receivers : public Component {
public:
    std::vector<std::string> Seen;
    void SetupInt(int32_t seat, bool isBot) {
        Seen.push_back("int " + std::to_string(seat) + (isBot ? " bot" : ""));
    }
    void SetupSkin(int16_t skin, const RpcInfo& info) {
        Seen.push_back("skin " + std::to_string(skin) + " from " +
                       std::to_string(info.SenderActor));
    }
    void Bind(Operations& ops) override {
        ops.Rpc("SetupRPC", &Receivers::SetupInt, From::Anyone);
        ops.Rpc("SetupRPC", &Receivers::SetupSkin, From::Master);
    }
};

TEST(OperationsTest, RemoteCallsDispatchByNameAndArgumentTypes) {
    App app(App::Options{"rpc", 1});
    App::Scope scope(app);
    auto& r = app.GetScene().CreateObject("hero").AddComponent<Receivers>();
    const Operations& ops = Operations::Of(r);
    ValueArray first{Value(int32_t{3}), Value(true)};
    ValueArray second{Value(int16_t{2})};
    ValueArray wrong{Value(2.5f)};
    ops.FindRpc("SetupRPC", first)->Invoke(r, first, RpcInfo{7});
    ops.FindRpc("SetupRPC", second)->Invoke(r, second, RpcInfo{9});
    EXPECT_EQ(ops.FindRpc("SetupRPC", wrong), nullptr);
    EXPECT_TRUE(ops.HasRpc("SetupRPC"));
    EXPECT_EQ(ops.FindRpc("SetupRPC", second)->Authority, From::Master);
    EXPECT_EQ(r.Seen, (std::vector<std::string>{"int 3 bot", "skin 2 from 9"}));
}

}  // namespace
