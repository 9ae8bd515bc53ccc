#pragma once

// Registers the component classes of every module with ComponentRegistry::Global(), so that
// scene and template data can name them. Call once at start-up, before loading any data.
void RegisterAllComponents();
