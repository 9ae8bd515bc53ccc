#pragma once

#include <string>

#include "platform/engine/Component.h"

// A feedback effect set up on a scene object (named by `_effect` in the scene data), played on
// request. What the effect shows is the feedback backend's business.
class FeedbackPlayer : public Component {
public:
    const std::string& Effect() const { return _effect; }
    void SetEffect(std::string effect) { _effect = std::move(effect); }

    // Plays the effect; one without a name is a logged no-op. An effect with visible work of
    // its own (a subclass) adds it here.
    virtual void Play();

    void Fields(FieldVisitor& fields) override;

private:
    std::string _effect;
};
