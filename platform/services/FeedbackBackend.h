#pragma once

#include <string>
#include <vector>

#include "platform/engine/Vector3.h"

// One request to play a feedback effect: the effect's name and where its object stands.
struct FeedbackPlay {
    std::string Effect;
    std::string Object;  // the object's path in the scene
    Vector3 Position;
    double Time = 0.0;  // the app's scaled seconds
};

// What makes feedback effects visible (shakes, flashes, particles), or records them headless.
class FeedbackBackend {
public:
    virtual ~FeedbackBackend() = default;
    // Plays one effect.
    virtual void Play(const FeedbackPlay& play) = 0;
};

// Records every effect played: the headless backend and the test probe.
class RecordingFeedbackBackend : public FeedbackBackend {
public:
    void Play(const FeedbackPlay& play) override { _plays.push_back(play); }
    // Every effect played so far, in order.
    const std::vector<FeedbackPlay>& Plays() const { return _plays; }

private:
    std::vector<FeedbackPlay> _plays;
};
