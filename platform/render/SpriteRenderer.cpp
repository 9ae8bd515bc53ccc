/*
 * Holds the data side of a sprite's look, passing its fields to a visitor by name.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/FieldVisitor.h"

// Switches the shape too, since the name is used only when the shape is Sprite.
void SpriteRenderer::SetSprite(std::string name) {
    _sprite = std::move(name);
    _shape = SpriteShape::Sprite;
}

void SpriteRenderer::Fields(FieldVisitor& fields) {
    fields("_shape", _shape);
    fields("_sprite", _sprite);
    fields("_color", _color);
    fields("_flipX", _flipX);
    fields("_flipY", _flipY);
    fields("_sortingOrder", _sortingOrder);
    fields("_size", _size);
}
