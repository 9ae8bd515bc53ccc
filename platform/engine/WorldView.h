#pragma once

#include "platform/engine/Vector2.h"

// Where the points of an app's screen lie in its world: a service of the app, found with
// app.Find<WorldView>(). The render module provides it from the main camera (CameraView), so
// that modules which only know screen points (input) reach world positions through the engine.
class WorldView {
public:
    virtual ~WorldView() = default;

    // World position (x, y) of a point of the screen (points, origin top-left, y down).
    virtual Vector2 ScreenToWorld(Vector2 screen) const = 0;
};
