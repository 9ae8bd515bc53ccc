#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

// An axis-aligned box: top-left corner and size.
struct UiBox {
    Vector2 Min;
    Vector2 Size;

    // Whether `point` lies inside (edges included); an empty or negative box holds nothing.
    bool Contains(Vector2 point) const {
        return Size.x > 0.0f && Size.y > 0.0f && point.x >= Min.x && point.y >= Min.y &&
               point.x <= Min.x + Size.x && point.y <= Min.y + Size.y;
    }
    UiBox Scaled(float factor) const { return {Min * factor, Size * factor}; }
};

// The box of a UI element, relative to its parent's box: its centre sits at `Anchor` (0..1 of
// the parent's width and height from the parent's top-left corner) plus `Position` (canvas
// units, y down), and it is `Size` canvas units large. The parent's box is that of the nearest
// ancestor with a UiRect or a Canvas (the whole canvas); an element on a canvas object is the
// whole canvas.
class UiRect : public Component {
public:
    Vector2 Anchor() const { return _anchor; }
    void SetAnchor(Vector2 anchor) { _anchor = anchor; }
    Vector2 Position() const { return _position; }
    void SetPosition(Vector2 position) { _position = position; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    // The box in canvas units, from the canvas's top-left corner.
    UiBox CanvasBox() const;
    // The box in screen points.
    UiBox ScreenBox() const;

    void Fields(FieldVisitor& fields) override;

private:
    Vector2 _anchor{0.5f, 0.5f};
    Vector2 _position;
    Vector2 _size{100.0f, 100.0f};
};
