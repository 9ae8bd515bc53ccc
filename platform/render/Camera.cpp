/*
 * Picks the scene's main camera and converts between world units and screen points for an
 * orthographic view centred on the camera's position. The conversions without a centre argument
 * read the transform and the current screen size, then pass them to the overloads that do the
 * arithmetic. Those overloads check the size again, since they take it as a plain argument.
 */
#include "platform/render/Camera.h"

#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

Camera* Camera::Main() {
    return MainIn(App::Require().GetScene());
}

Camera* Camera::MainIn(const Scene& scene) {
    // Asked every frame: one walk, no list.
    Camera* first = nullptr;
    Camera* main = nullptr;
    scene.ForEachOfType<Camera>([&](Camera* camera) {
        first = first != nullptr ? first : camera;
        main = camera->GetGameObject().CompareTag("MainCamera") ? camera : nullptr;
        // The walk has to stop at the tagged camera: another call would overwrite main with the
        // next camera's result.
        return main == nullptr;
    });
    return main != nullptr ? main : first;
}

void Camera::Awake() {
    // The negated comparison also catches NaN, which a test for size <= 0 would let through.
    if (!(_orthographicSize > 0.0f)) {
        Log::Error("Camera \"{}\": _orthographicSize {} is not positive; using {}",
                   GetGameObject().Name(), _orthographicSize, DefaultSize);
        _orthographicSize = DefaultSize;
    }
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0.0f)) {
        Log::Error("Camera \"{}\": orthographic size {} refused; give a positive half height",
                   GetGameObject().Name(), size);
        return;
    }
    _orthographicSize = size;
}

Vector2 Camera::HalfExtents() const {
    const Vector2 screen = Screen::Of(GetApp()).Size();
    return {_orthographicSize * screen.x / screen.y, _orthographicSize};
}

Vector2 Camera::WorldToScreen(Vector3 world) const {
    Vector3 centre = GetTransform().Position();
    return WorldToScreen({world.x, world.y}, {centre.x, centre.y}, _orthographicSize,
                         Screen::Of(GetApp()).Size());
}

Vector2 Camera::ScreenToWorld(Vector2 screen) const {
    Vector3 centre = GetTransform().Position();
    return ScreenToWorld(screen, {centre.x, centre.y}, _orthographicSize,
                         Screen::Of(GetApp()).Size());
}

namespace {
// A size from bad data must not divide by zero; Awake has logged it.
float UsableSize(float size) {
    return size > 0.0f ? size : Camera::DefaultSize;
}
}  // namespace

Vector2 Camera::WorldToScreen(Vector2 world, Vector2 centre, float size, Vector2 screenSize) {
    size = UsableSize(size);
    // On an 800 by 600 screen with size 5 this is 60 points per unit, so a point 2 right of and 1
    // above the centre lands at (520, 240). World y grows upwards and screen y downwards, hence
    // the minus.
    float pointsPerUnit = screenSize.y / (2.0f * size);
    return {screenSize.x * 0.5f + (world.x - centre.x) * pointsPerUnit,
            screenSize.y * 0.5f - (world.y - centre.y) * pointsPerUnit};
}

Vector2 Camera::ScreenToWorld(Vector2 screen, Vector2 centre, float size, Vector2 screenSize) {
    size = UsableSize(size);
    float unitsPerPoint = (2.0f * size) / screenSize.y;
    return {centre.x + (screen.x - screenSize.x * 0.5f) * unitsPerPoint,
            centre.y - (screen.y - screenSize.y * 0.5f) * unitsPerPoint};
}

void Camera::Fields(FieldVisitor& fields) {
    fields("_orthographicSize", _orthographicSize);
    fields("_backgroundColor", _backgroundColor);
}
