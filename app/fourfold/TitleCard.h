#pragma once

#include "platform/engine/Vector2.h"

class SceneRenderer;

// The window's first screen until the front end's menus exist: the game's name, a "Play
// against bots" button (hover and pressed looks) and the controls. Drawn over the view in view
// pixels; the window asks it where its button lies.
class TitleCard {
public:
    // Draws the card; `pointer` is where the pointer is, `held` whether it is pressed.
    static void Draw(SceneRenderer& renderer, Vector2 pointer, bool held);
    // Whether `point` (view pixels) lies on the play button of a view of `viewHeight` lines.
    static bool OnPlay(Vector2 point, float viewWidth, float viewHeight);
};
