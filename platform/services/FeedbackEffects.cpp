/*
 * Turns a player into a FeedbackPlay record and hands it to the backend, with Of installing a
 * recording kit the first time an app without one asks.
 */
#include "platform/services/FeedbackEffects.h"

#include "platform/engine/App.h"
#include "platform/services/FeedbackPlayer.h"

FeedbackEffects::FeedbackEffects(std::unique_ptr<FeedbackBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<RecordingFeedbackBackend>()) {}

FeedbackEffects& FeedbackEffects::Of(App& app) {
    if (auto* installed = app.Find<FeedbackEffects>()) {
        return *installed;
    }
    return app.Install(
        std::make_unique<FeedbackEffects>(std::make_unique<RecordingFeedbackBackend>()));
}

void FeedbackEffects::Play(const FeedbackPlayer& player) {
    Transform& transform = player.GetTransform();
    // The record holds its own strings and position, so a backend can keep it after the object
    // moves or is destroyed.
    _backend->Play(FeedbackPlay{player.Effect(), transform.Path(), transform.Position(),
                                player.GetApp().GetTimeState().Now});
}
