#pragma once

class ComponentRegistry;

// Registers the match components (GameController, InterfaceController, Timer,
// GameHintPanelController, OnlinePlayerIdentificator, ...) for scene data.
void RegisterMatchComponents(ComponentRegistry& registry);
