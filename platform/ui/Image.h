#pragma once

#include <string>

#include "platform/ui/Graphic.h"

// How an image shows its fill amount.
enum class ImageFill {
    None = 0,        // the whole image, whatever the fill amount
    Horizontal = 1,  // the left part, fill amount of the width
    Vertical = 2,    // the bottom part, fill amount of the height
    Radial = 3,      // a pie slice clockwise from the top (a countdown dial)
};

// A UI image: a named sprite (or a plain box of its colour when the name is empty), tinted by
// its colour, optionally filled in part.
class Image : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // In [0, 1].
    float FillAmount() const { return _fillAmount; }
    // Sets the fill amount, clamped to [0, 1] (a value that is not a number reads as 0).
    void SetFillAmount(float amount);
    ImageFill Fill() const { return _fill; }
    void SetFill(ImageFill fill) { _fill = fill; }

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    std::string _sprite;
    float _fillAmount = 1.0f;
    ImageFill _fill = ImageFill::None;
};
