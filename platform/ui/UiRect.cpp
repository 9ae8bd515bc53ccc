/*
 * Computes a UI element's box from its anchor, position and size. CanvasBox and OwnBox call each
 * other up the hierarchy until a canvas, or the screen size when no ancestor has a box, ends the
 * climb; ScreenBox scales the result.
 */
#include "platform/ui/UiRect.h"

#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace {

// Sets `box` to the box that the children of `object` are laid out in; false when it sets none.
bool OwnBox(const GameObject& object, UiBox& box) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        box = {Vector2::Zero(), canvas->Size()};
        return true;
    }
    if (const UiRect* rect = object.GetComponent<UiRect>()) {
        box = rect->CanvasBox();
        return true;
    }
    return false;
}

}  // namespace

UiBox UiRect::CanvasBox() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        return {Vector2::Zero(), canvas->Size()};
    }
    UiBox parent{Vector2::Zero(), Screen::Of(GetApp()).Size()};
    for (Transform* up = GetTransform().Parent(); up != nullptr; up = up->Parent()) {
        if (OwnBox(up->GetGameObject(), parent)) {
            break;
        }
    }
    // In an 800 x 600 parent at the origin, anchor (0.5, 0.5), position (10, 20) and size (100,
    // 40) give centre (410, 320) and top-left corner (360, 300).
    Vector2 centre =
        parent.Min + Vector2{parent.Size.x * _anchor.x, parent.Size.y * _anchor.y} + _position;
    return {centre - _size * 0.5f, _size};
}

UiBox UiRect::ScreenBox() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    return CanvasBox().Scaled(canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
}

void UiRect::Fields(FieldVisitor& fields) {
    fields("_anchor", _anchor);
    fields("_position", _position);
    fields("_size", _size);
}
