/*
 * Answers screen-to-world questions through the scene's main camera, looked up on each call so
 * that a changed scene or camera takes effect at once.
 */
#include "platform/render/CameraView.h"

#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

CameraView& CameraView::Install(App& app) {
    auto view = std::make_unique<CameraView>(app);
    // Taken before the pointer is moved away; moving a unique_ptr leaves the object where it is,
    // so the reference still holds.
    CameraView& installed = *view;
    app.Install<WorldView>(std::move(view));
    return installed;
}

Vector2 CameraView::ScreenToWorld(Vector2 screen) const {
    if (const Camera* camera = Camera::MainIn(_app->GetScene())) {
        return camera->ScreenToWorld(screen);
    }
    if (!_reportedNoCamera) {
        // The flag is mutable because this const method sets it, and it is never reset here.
        _reportedNoCamera = true;
        Log::Error(
            "A screen point was turned into a world position in a scene without a camera; "
            "add a Camera (tagged \"MainCamera\"). Using a view centred on the origin.");
    }
    return Camera::ScreenToWorld(screen, Vector2::Zero(), Camera::DefaultSize,
                                 Screen::Of(*_app).Size());
}
