#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class HeroesDatabase;

// The image of the local player's current skin on its own object (with an Image and an
// Animator that has a state "ScaleIn").
class HeroSkinPreviewController : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Start() override;

    // Shows the icon of skin `heroID`; scales it in when `animate`.
    void SetHero(int heroID, bool animate);

private:
    Ref<HeroesDatabase> _heroesDatabase;
};
