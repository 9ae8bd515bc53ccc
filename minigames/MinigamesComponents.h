#pragma once

class ComponentRegistry;

// Registers the components of this folder (the mini-games' round controllers and interfaces,
// the spawners and spawn callers, localised texts, the football's ball) for scene and template
// data.
void RegisterMinigamesComponents(ComponentRegistry& registry);
