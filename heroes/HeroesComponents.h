#pragma once

class ComponentRegistry;

// Registers the hero components (move controllers, input driver, animation, weapon, nickname
// label, hazards and course triggers) for scene and template data.
void RegisterHeroesComponents(ComponentRegistry& registry);
