#pragma once

class ComponentRegistry;

// Registers NetworkIdentity and NetworkBodySync with the component registry (scene data).
void RegisterNetworkComponents(ComponentRegistry& registry);
