/*
 * Draws the icon of a skin on this object's Image. Start shows the local player's skin without
 * animation, and SetHero repeats the same drawing for whichever id it is given.
 */
#include "lobby/HeroSkinPreviewController.h"

#include "lobby/HeroesDatabase.h"
#include "lobby/SessionController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

void HeroSkinPreviewController::Fields(FieldVisitor& fields) {
    fields("_heroesDatabase", _heroesDatabase);
}

void HeroSkinPreviewController::Start() {
    const auto* session = GetScene().FindObjectOfType<SessionController>();
    NetworkPlayer* local = Network::LocalPlayer();
    // Falls back to skin 0 when the scene has no session or there is no local player.
    SetHero(session != nullptr && local != nullptr ? session->GetHeroSkin(*local) : 0, false);
}

void HeroSkinPreviewController::SetHero(int heroID, bool animate) {
    const HeroesDatabase* database = _heroesDatabase.Get();
    const HeroSkinData* data = database != nullptr ? database->GetHeroData(heroID) : nullptr;
    if (auto* image = GetComponent<Image>()) {
        // An unknown id or an absent database hides the image, so the previous skin's icon does
        // not stay on show.
        image->SetEnabled(data != nullptr);
        if (data != nullptr) {
            image->SetSprite(data->GetIcon());
            image->SetColor(data->GetIconColor());
        }
    }
    if (auto* animator = GetComponent<Animator>(); animator != nullptr && animate) {
        animator->Play("ScaleIn");
    }
}
