#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

// An orthographic camera: it looks down the z axis at the world position of its object and
// shows `_orthographicSize` world units from the centre of the screen to its top edge (so 5.5
// shows about 20 x 11 units on a 16:9 screen). World y points up, screen y points down.
class Camera : public Component {
public:
    // The main camera of the running app: the first enabled camera on an object tagged
    // "MainCamera", else the first enabled camera at all; nullptr when the scene has none.
    static Camera* Main();
    // The same for a given scene.
    static Camera* MainIn(const Scene& scene);

    float OrthographicSize() const { return _orthographicSize; }
    // Sets the half height in world units; a size that is not positive is refused.
    void SetOrthographicSize(float size);
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    // Half the width and the height of what the camera shows, in world units, on this app's
    // screen (16:9 in the window and headless alike).
    Vector2 HalfExtents() const;

    // Screen points of a world position.
    Vector2 WorldToScreen(Vector3 world) const;
    // World position (x, y) of a point of the screen.
    Vector2 ScreenToWorld(Vector2 screen) const;

    // The conversions for a view centred on `centre` with half height `size` on a screen of
    // `screenSize` points; the camera's own use these, and so does a caller without a camera.
    static Vector2 WorldToScreen(Vector2 world, Vector2 centre, float size, Vector2 screenSize);
    static Vector2 ScreenToWorld(Vector2 screen, Vector2 centre, float size, Vector2 screenSize);

    // The half height used when nothing sets one.
    static constexpr float DefaultSize = 5.5f;

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    float _orthographicSize = DefaultSize;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
};
