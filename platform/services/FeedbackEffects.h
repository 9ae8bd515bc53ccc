#pragma once

#include <memory>

#include "platform/services/FeedbackBackend.h"

class App;
class FeedbackPlayer;

// The app's feedback-effects kit: plays the effects that scene objects carry (FeedbackPlayer).
class FeedbackEffects {
public:
    explicit FeedbackEffects(std::unique_ptr<FeedbackBackend> backend);

    // The app's installed kit; an app without one gets a recording one.
    static FeedbackEffects& Of(App& app);

    // Plays the effect that `player` carries, where its object stands.
    void Play(const FeedbackPlayer& player);

    FeedbackBackend& Backend() { return *_backend; }

private:
    std::unique_ptr<FeedbackBackend> _backend;
};
