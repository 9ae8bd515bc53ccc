#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

// What a sprite renderer draws: a flat shape, or a named sprite of the generated art.
enum class SpriteShape { Box = 0, Circle = 1, Triangle = 2, Capsule = 3, Sprite = 4 };

// The look of a world object: shape or sprite, colour with alpha, mirroring, size in world
// units (before the object's scale) and sorting order (higher draws on top; equal orders draw
// in creation order). State only; the renderer reads it.
class SpriteRenderer : public Component {
public:
    SpriteShape Shape() const { return _shape; }
    void SetShape(SpriteShape shape) { _shape = shape; }
    // The sprite's name; used when the shape is Sprite.
    const std::string& SpriteName() const { return _sprite; }
    // Sets the sprite and makes the renderer draw it.
    void SetSprite(std::string name);
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Mirrored left to right.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    // Mirrored top to bottom.
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    // Marks that tell heroes apart, drawn with the sprite and never part of the game's state:
    // a ring under it in its seat's (or team's) colour, alpha 0 for none; a brighter, wider
    // ring for the local player's own hero; and a pointer above it with a caption ("You"),
    // empty for none.
    Color Ring() const { return _ring; }
    void SetRing(Color color) { _ring = color; }
    bool Bright() const { return _bright; }
    void SetBright(bool bright) { _bright = bright; }
    const std::string& Pointer() const { return _pointer; }
    void SetPointer(std::string caption) { _pointer = std::move(caption); }
    // The drawn stretch of the sprite about its origin (a jump stretches, a landing squashes);
    // (1, 1) draws it as it is.
    Vector2 Squash() const { return _squash; }
    void SetSquash(Vector2 squash) { _squash = squash; }

    void Fields(FieldVisitor& fields) override;

private:
    SpriteShape _shape = SpriteShape::Box;
    std::string _sprite;
    Color _color;
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
    Vector2 _size{1.0f, 1.0f};
    Color _ring{0.0f, 0.0f, 0.0f, 0.0f};
    bool _bright = false;
    std::string _pointer;
    Vector2 _squash{1.0f, 1.0f};
};
