#pragma once

class ComponentRegistry;

// Registers the sprite renderer, animator and camera under their class names.
void RegisterRenderComponents(ComponentRegistry& registry);
