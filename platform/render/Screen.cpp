/*
 * Keeps one screen size per app, held in the app's own state, and refuses sizes that would break
 * divisions by it.
 */
#include "platform/render/Screen.h"

#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

Screen& Screen::Of(App& app) {
    return app.State<Screen>();
}

Screen& Screen::Current() {
    return Of(App::Require());
}

void Screen::Resize(Vector2 size) {
    // The negated comparison rejects NaN as well as zero and negative sizes; isfinite then rejects
    // infinity.
    if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Error("Screen size {} x {} refused: give a positive width and height", size.x, size.y);
        return;
    }
    _size = size;
}
