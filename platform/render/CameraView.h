#pragma once

#include "platform/engine/WorldView.h"

class App;

// The app's world view through its main camera (Camera::MainIn of the app's scene). In a scene
// without a camera it logs an error once and uses a view of the default size centred on the
// origin.
class CameraView : public WorldView {
public:
    explicit CameraView(App& app) : _app(&app) {}

    // Installs the camera view as the world view of `app` (replacing any other) and returns it.
    static CameraView& Install(App& app);

    Vector2 ScreenToWorld(Vector2 screen) const override;

private:
    App* _app;
    mutable bool _reportedNoCamera = false;
};
