#pragma once

class ComponentRegistry;

// Registers the mini-game components of this folder (spawners and spawn callers) for scene and
// template data.
void RegisterMinigamesComponents(ComponentRegistry& registry);
