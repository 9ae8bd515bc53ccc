#pragma once

#include <cstdint>

// The clock of one app. Time comes in through App::Step(dt); nothing here reads a wall clock.
// The static operations read the clock of the running app (App::Current()).
class Time {
public:
    // Seconds of the current frame, scaled by the time scale; inside a physics step, the step.
    static float DeltaTime();
    // Seconds of the current frame, unscaled.
    static float UnscaledDeltaTime();
    // The physics step, 0.02 seconds.
    static float FixedDeltaTime();
    // Scaled seconds since the app started.
    static double Now();
    // Unscaled seconds since the app started.
    static double UnscaledNow();
    static float TimeScale();
    // Sets the time scale (0 pauses scaled time, delayed calls and timed routines).
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();

    // The state itself, one per app.
    struct State {
        float DeltaTime = 0.0f;
        float UnscaledDeltaTime = 0.0f;
        float FixedDeltaTime = 0.02f;
        float TimeScale = 1.0f;
        double Now = 0.0;
        double UnscaledNow = 0.0;
        // Seconds since the app started, paused frames included: for what must keep going
        // while the app is paused (connections, the pause's own countdowns).
        double RealNow = 0.0;
        uint64_t FrameCount = 0;
        // Physics steps begun so far; while InFixedStep, it names the running step.
        uint64_t FixedSteps = 0;
        bool InFixedStep = false;
    };
};
