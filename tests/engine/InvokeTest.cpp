/*
 * Tests calls scheduled by operation name: when they run, in which order, and how they are
 * cancelled. Components bind names to methods in Bind, and Invoke or InvokeRepeating then queues a
 * name with a delay measured in scaled app time. Each App::Step advances that time and makes one
 * run over the calls that have fallen due. The recording components append to lists as they are
 * called, so a test steps the app and compares the lists. The last test uses the same Operations
 * table for remote calls, where the argument types help choose the method.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Operations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReleaseContracts.h"

namespace {

// Notes the app time of each call, so tests can check when an operation ran as well as how often.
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
        // The scope makes this app the current one while the component is created. It ends with
        // SetUp, so tests open their own when they schedule or cancel.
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
    // Two frames reach 0.2, short of the due time 0.25. The third reaches 0.3, and that is the
    // time the call sees: it runs in the first frame at or after its due time, not at the exact
    // moment.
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
        // Scheduled at time 0.1, so it is due at 0.6. The cancelled call was due at 0.2 and would
        // show up within the next three frames, which end at 0.4.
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
        // Without a name, every pending call of this component is cancelled. The six frames that
        // follow pass 0.7, 0.9 and 1.1, where the repeat would have had its next turns.
        caller->CancelInvoke();
    }
    Frames(6);
    EXPECT_EQ(caller->Ticks.size(), 3u);
}

TEST_F(InvokeTest, CallsOfADestroyedObjectNeverRun) {
    {
        App::Scope scope(app);
        caller->Invoke("Tick", 0.3f);
        // The call is not yet due when its target is destroyed, so it has to be dropped from the
        // queue and not merely skipped.
        caller->GetGameObject().Destroy();
    }
    Frames(5);  // the component is gone: nothing runs, nothing crashes
    EXPECT_EQ(app.GetInvoker().Count(), 0u);
}

TEST_F(InvokeTest, UnknownOperationIsABrokenContractThatSchedulesNothing) {
    // Without this the misuse would stop the process, and the empty queue could not be checked.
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
    // Half a second of frames goes by, but at scale 0 the app's time stands still and the delay of
    // 0.1 does not shrink. Once the scale is back at 1, a single frame is enough.
    Frames(5);
    EXPECT_TRUE(caller->Ticks.empty());
    {
        App::Scope scope(app);
        Time::SetTimeScale(1.0f);
    }
    Frames(1);
    EXPECT_EQ(caller->Ticks.size(), 1u);
}

// Records the order of its calls; its operations schedule and cancel further calls.
class Sequencer : public Component {
public:
    std::vector<std::string> Order;
    void A() { Order.push_back("A"); }
    void B() { Order.push_back("B"); }
    void C() { Order.push_back("C"); }
    void ScheduleNow() {
        Order.push_back("ScheduleNow");
        // A delay of zero does not mean at once: the call is queued with the current time as its
        // due time and waits for the following run.
        Invoke("A", 0.0f);
    }
    void CancelB() {
        Order.push_back("CancelB");
        CancelInvoke("B");
    }
    void Bind(Operations& ops) override {
        ops.Call("A", &Sequencer::A);
        ops.Call("B", &Sequencer::B);
        ops.Call("C", &Sequencer::C);
        ops.Call("ScheduleNow", &Sequencer::ScheduleNow);
        ops.Call("CancelB", &Sequencer::CancelB);
    }
};

TEST(InvokeOrderTest, DueOrderThenSchedulingOrderAndCallsFromCallsWaitForTheNextRun) {
    App app(App::Options{"order", 1});
    App::Scope scope(app);
    auto& s = app.GetScene().CreateObject("s").AddComponent<Sequencer>();
    s.Invoke("C", 0.30f);
    s.Invoke("B", 0.10f);
    s.Invoke("A", 0.10f);  // same time as B, scheduled after it
    s.Invoke("ScheduleNow", 0.05f);
    s.InvokeRepeating("C", 0.05f, 0.1f);  // due at 0.05, 0.15, ...: one turn per run
    // One long step makes everything scheduled above due in the same run, so the order comes from
    // the queue and not from the frames.
    app.Step(0.5f);
    // One run: the call that ScheduleNow made and the repeat's next turn wait.
    EXPECT_EQ(s.Order, (std::vector<std::string>{"ScheduleNow", "C", "B", "A", "C"}));
    s.Order.clear();
    // A step of zero gives another run without moving time. A was queued at time 0.5 with no
    // delay, so it is due at 0.5, behind the repeat's turn at 0.15. The repeat's turn at 0.25 is
    // overdue too, but it must wait for yet another run.
    app.Step(0.0f);
    EXPECT_EQ(s.Order, (std::vector<std::string>{"C", "A"}));  // due 0.15 before due 0.5
}

TEST(InvokeOrderTest, ACallCancelsCallsDueLaterInTheSameRun) {
    App app(App::Options{"cancel", 1});
    App::Scope scope(app);
    auto& s = app.GetScene().CreateObject("s").AddComponent<Sequencer>();
    s.Invoke("CancelB", 0.1f);
    s.Invoke("B", 0.2f);
    s.InvokeRepeating("B", 0.3f, 0.1f);
    s.Invoke("A", 0.4f);
    // Everything is due within this step, so the cancellation has to reach calls that the current
    // run has not got to yet. It removes the single B and the repeating one alike.
    app.Step(1.0f);
    EXPECT_EQ(s.Order, (std::vector<std::string>{"CancelB", "A"}));
    EXPECT_FALSE(s.IsInvoking("B"));
    EXPECT_EQ(app.GetInvoker().Count(), 0u);
}

TEST(InvokeOrderTest, ManyCallsOnManyTargetsRunWhenDueAndCancelledOnesNever) {
    App app(App::Options{"many", 1});
    App::Scope scope(app);
    std::vector<Sequencer*> targets;
    for (int i = 0; i < 8; ++i) {
        targets.push_back(&app.GetScene().CreateObject("s").AddComponent<Sequencer>());
    }
    // Due times scattered over 0..0.99 s; calls on target i % 8, cancelled on every third.
    for (int i = 0; i < 3000; ++i) {
        // Since 7919 leaves 19 when divided by 100, i = 1 puts A on target 1 at 0.19 s and i = 2
        // puts A on target 2 at 0.38 s. The hundred possible delays are all used, in scattered
        // order.
        targets[static_cast<size_t>(i % 8)]->Invoke(i % 3 == 0 ? "B" : "A",
                                                    static_cast<float>((i * 7919) % 100) * 0.01f);
    }
    for (Sequencer* target : targets) {
        target->CancelInvoke("B");
    }
    // The multiples of three below 3000 make 1000 cancelled calls to B, which leaves 2000 calls to
    // A.
    EXPECT_EQ(app.GetInvoker().Count(), 2000u);
    app.Step(0.5f);
    size_t ran = 0;
    for (Sequencer* target : targets) {
        ran += target->Order.size();
        EXPECT_EQ(std::count(target->Order.begin(), target->Order.end(), "B"), 0);
    }
    app.Step(0.5f);
    // The lists are not cleared between the steps, so this total includes the calls counted in
    // ran. A call that ran twice or was lost would make it differ from 2000.
    size_t total = 0;
    for (Sequencer* target : targets) {
        total += target->Order.size();
    }
    EXPECT_GT(ran, 0u);
    EXPECT_LT(ran, 2000u);
    EXPECT_EQ(total, 2000u);
    EXPECT_EQ(app.GetInvoker().Count(), 0u);
}

// Binds two methods with different parameters under one remote name. The trailing RpcInfo of
// SetupSkin is filled in from the call's context and is not counted among the arguments sent.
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
    // The exact integer width matters: int32_t with a bool selects SetupInt, and a lone int16_t
    // selects SetupSkin. A lone float fits neither, so the lookup gives null.
    ValueArray first{Value(int32_t{3}), Value(true)};
    ValueArray second{Value(int16_t{2})};
    ValueArray wrong{Value(2.5f)};
    ops.FindRpc("SetupRPC", first)->Invoke(r, first, RpcInfo{7});
    ops.FindRpc("SetupRPC", second)->Invoke(r, second, RpcInfo{9});
    EXPECT_EQ(ops.FindRpc("SetupRPC", wrong), nullptr);
    EXPECT_TRUE(ops.HasRpc("SetupRPC"));
    // The authority is stored with each binding and not with the name, since the other method
    // under "SetupRPC" was bound with From::Anyone.
    EXPECT_EQ(ops.FindRpc("SetupRPC", second)->Authority, From::Master);
    EXPECT_EQ(r.Seen, (std::vector<std::string>{"int 3 bot", "skin 2 from 9"}));
}

}  // namespace
