#pragma once

class ComponentRegistry;

// Registers the audio components ("AudioSource") for scene and template data.
void RegisterAudioComponents(ComponentRegistry& registry);
