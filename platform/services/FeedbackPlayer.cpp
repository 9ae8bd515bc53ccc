/*
 * Sends a play request to the app's effects kit, which reads the effect name and position back
 * from this component; an empty name stops before the kit is looked up or installed.
 */
#include "platform/services/FeedbackPlayer.h"

#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/services/FeedbackEffects.h"

void FeedbackPlayer::Play() {
    if (_effect.empty()) {
        Log::Error("FeedbackPlayer on \"{}\" has no effect; set \"_effect\" in the scene data",
                   GetTransform().Path());
        return;
    }
    FeedbackEffects::Of(GetApp()).Play(*this);
}

void FeedbackPlayer::Fields(FieldVisitor& fields) {
    fields("_effect", _effect);
}
