/*
 * Forwards each call to the time state of the app that App::Require() returns, so every app keeps
 * its own clock and scale.
 */
#include "platform/engine/Time.h"

#include "platform/engine/App.h"

float Time::DeltaTime() {
    return App::Require().GetTimeState().DeltaTime;
}

float Time::UnscaledDeltaTime() {
    return App::Require().GetTimeState().UnscaledDeltaTime;
}

float Time::FixedDeltaTime() {
    return App::Require().GetTimeState().FixedDeltaTime;
}

double Time::Now() {
    return App::Require().GetTimeState().Now;
}

double Time::UnscaledNow() {
    return App::Require().GetTimeState().UnscaledNow;
}

float Time::TimeScale() {
    return App::Require().GetTimeState().TimeScale;
}

void Time::SetTimeScale(float scale) {
    // Negative scales become 0. DeltaTime is not recomputed here.
    App::Require().GetTimeState().TimeScale = scale < 0.0f ? 0.0f : scale;
}

uint64_t Time::FrameCount() {
    return App::Require().GetTimeState().FrameCount;
}
