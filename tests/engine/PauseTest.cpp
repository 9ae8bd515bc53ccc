#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"

namespace {

// Records what a frame does: its updates, physics steps and a delayed call, each with the
// clock and a draw of the app's generator.
class LateRecorder : public Component {
public:
    std::vector<double> Record;
    void Start() override { Invoke("Late", 0.5f); }
    void Update() override {
        Record.push_back(Time::Now());
        Record.push_back(Random::Value());
    }
    void FixedUpdate() override { Record.push_back(Time::UnscaledNow()); }
    void Late() { Record.push_back(-Time::Now()); }
    void Bind(Operations& ops) override { ops.Call("Late", &LateRecorder::Late); }
};

struct PausingApp {
    App app{App::Options{"pause", 3}};
    LateRecorder* recorder = nullptr;
    std::vector<int> pausedFrames;  // frame indices (of Step calls) that pause, then resume
    int frame = 0;

    PausingApp() {
        App::Scope scope(app);
        recorder = &app.GetScene().CreateObject("r").AddComponent<LateRecorder>();
        // The pause is decided in the network phase, as the match pauses for an away seat.
        app.AddSystem(App::Phase::Network, [this](float) {
            if (frame == 7) {
                app.SetPaused(true);
            } else if (frame == 30) {
                app.SetPaused(false);
            }
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            app.Step(1.0f / 30.0f);
        }
    }
};

}  // namespace

// Frames of a paused app pass no time: the scene, physics, delayed calls and the generator
// stand still, and the frame that resumes is the one the pause interrupted, so the app goes
// on exactly as one that never paused. Only the real clock runs on.
TEST(PauseTest, APausedAppPassesNoTimeAndResumesWhereItStopped) {
    PausingApp paused;
    paused.Frames(60);
    App plain{App::Options{"pause", 3}};
    LateRecorder* reference = nullptr;
    {
        App::Scope scope(plain);
        reference = &plain.GetScene().CreateObject("r").AddComponent<LateRecorder>();
    }
    for (int i = 0; i < 60 - 23; ++i) {  // the frames 7..29 paused, the 30th resumed
        plain.Step(1.0f / 30.0f);
    }
    EXPECT_EQ(paused.recorder->Record, reference->Record);
    EXPECT_EQ(paused.app.GetTimeState().FrameCount, plain.GetTimeState().FrameCount);
    EXPECT_DOUBLE_EQ(paused.app.GetTimeState().Now, plain.GetTimeState().Now);
    EXPECT_DOUBLE_EQ(paused.app.GetTimeState().UnscaledNow, plain.GetTimeState().UnscaledNow);
    EXPECT_NEAR(paused.app.GetTimeState().RealNow, 60.0 / 30.0, 1e-5);
}
