/*
 * Binds the FeedbackPlayer type to its data name in the given registry.
 */
#include "platform/services/ServicesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/FeedbackPlayer.h"

void RegisterServicesComponents(ComponentRegistry& registry) {
    registry.Register<FeedbackPlayer>("FeedbackPlayer");
}
