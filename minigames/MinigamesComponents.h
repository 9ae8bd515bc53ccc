#pragma once

class ComponentRegistry;

// Registers the mini-game components of this folder (spawners, spawn callers, localised texts) for
// scene and template data.
void RegisterMinigamesComponents(ComponentRegistry& registry);
