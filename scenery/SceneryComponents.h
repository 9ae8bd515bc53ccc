#pragma once

class ComponentRegistry;

// Registers the scrolling and follower components (SceneMover, SyncWithPlayer, ...) for scene
// data.
void RegisterSceneryComponents(ComponentRegistry& registry);
