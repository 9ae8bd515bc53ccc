#pragma once

class ComponentRegistry;

// Registers the mini-game components of this folder (spawners, spawn callers, localised texts, the
// football's ball) for scene and template data.
void RegisterMinigamesComponents(ComponentRegistry& registry);
