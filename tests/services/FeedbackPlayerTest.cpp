/*
 * Plays effects on a scene object and reads back what the recording backend kept, then checks that
 * the component can be created by name.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/FeedbackEffects.h"
#include "platform/services/FeedbackPlayer.h"
#include "platform/services/ServicesComponents.h"

namespace {

TEST(FeedbackPlayerTest, PlayIsRecordedWithObjectAndPlace) {
    App app(App::Options{"fx", 1});
    App::Scope scope(app);
    GameObject& point = app.GetScene().CreateObject("Point");
    point.GetTransform().SetPosition({1.0f, -2.0f});
    GameObject& effectObject = app.GetScene().CreateObject("Burst", &point.GetTransform());
    effectObject.AddComponent<FeedbackPlayer>().SetEffect("spawn-burst");
    effectObject.AddComponent<FeedbackPlayer>();  // unnamed: a logged no-op

    for (FeedbackPlayer* player : effectObject.GetComponents<FeedbackPlayer>()) {
        player->Play();
    }
    // Found through the parent, this is the named player again. Of three Play calls two are
    // recorded, as the unnamed player leaves no record.
    point.GetComponentInChildren<FeedbackPlayer>()->Play();

    // The cast throws if the app's backend is of another type.
    auto& recorded = dynamic_cast<RecordingFeedbackBackend&>(FeedbackEffects::Of(app).Backend());
    ASSERT_EQ(recorded.Plays().size(), 2u);
    EXPECT_EQ(recorded.Plays()[0].Effect, "spawn-burst");
    EXPECT_EQ(recorded.Plays()[0].Object, "Point/Burst");
    // Burst has no offset of its own, so its recorded place is that of Point.
    EXPECT_FLOAT_EQ(recorded.Plays()[0].Position.y, -2.0f);
}

TEST(FeedbackPlayerTest, RegisteredForSceneData) {
    ComponentRegistry registry;
    RegisterServicesComponents(registry);
    EXPECT_NE(registry.Create("FeedbackPlayer"), nullptr);
}

}  // namespace
