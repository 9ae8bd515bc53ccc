#pragma once

#include "platform/engine/Vector2.h"

class App;

// The size of an app's screen (its window, or the offscreen target) in points. Screen points
// have their origin at the top-left corner, x to the right and y down. 1920 x 1080 until the
// window reports its size.
class Screen {
public:
    // The screen of `app`.
    static Screen& Of(App& app);
    // The screen of the running app (App::Current()).
    static Screen& Current();

    Vector2 Size() const { return _size; }
    // Sets the size; a size that is not positive in both axes is refused with a logged error.
    void Resize(Vector2 size);

private:
    Vector2 _size{1920.0f, 1080.0f};
};
