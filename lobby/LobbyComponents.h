#pragma once

class ComponentRegistry;

// Registers the lobby components (SessionController, ...) for scene data.
void RegisterLobbyComponents(ComponentRegistry& registry);
