#pragma once

class ComponentRegistry;

// Registers the canvas, layout, image, text and control components under their class names.
void RegisterUiComponents(ComponentRegistry& registry);
