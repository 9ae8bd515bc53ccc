#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/render/AnimatorOverride.h"

class FieldVisitor;

// One hero skin: its id (matched against the "skin" player property), the icon shown in lists
// and previews (a sprite name and a flat colour), and the clip overrides that dress the hero's
// animator in this skin.
class HeroSkinData {
public:
    // The skin id.
    int GetID() const { return _id; }
    // The icon's sprite name.
    const std::string& GetIcon() const { return _icon; }
    // The icon's flat colour.
    Color GetIconColor() const { return _iconColor; }
    // The clip overrides of this skin.
    const AnimatorOverride& GetAnimatorOverrideController() const {
        return _animatorOverrideController;
    }
    // Declares the record's fields for data.
    void Fields(FieldVisitor& fields);

private:
    int _id = 0;
    std::string _icon;
    Color _iconColor;
    AnimatorOverride _animatorOverrideController;
};
