#pragma once

class ComponentRegistry;

// Registers the mini-game rule components (the running, run-and-jump and arrows round
// controllers, ...) for scene data.
void RegisterMinigamesComponents(ComponentRegistry& registry);
