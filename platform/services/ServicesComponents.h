#pragma once

class ComponentRegistry;

// Registers the services' components ("FeedbackPlayer") for scene and template data.
void RegisterServicesComponents(ComponentRegistry& registry);
