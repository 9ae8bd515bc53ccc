/*
 * Passes the chosen skin id to the session and to the preview image, skipping either one the scene
 * lacks, then hides the chooser.
 */
#include "lobby/HeroPropertiesMenu.h"

#include "lobby/HeroSkinPreviewController.h"
#include "lobby/SessionController.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"

void HeroPropertiesMenu::Bind(Operations& ops) {
    ops.Rpc("SelectSkinButtonClicked", &HeroPropertiesMenu::SelectSkinButtonClicked, From::Nobody);
}

void HeroPropertiesMenu::SelectSkinButtonClicked(int32_t skin) {
    if (auto* session = GetScene().FindObjectOfType<SessionController>()) {
        // The session takes a 16-bit id while the preview gets the full value, so ids must stay
        // within -32768 to 32767.
        session->SetHeroSkin(static_cast<int16_t>(skin));
    }
    if (auto* preview = GetScene().FindObjectOfType<HeroSkinPreviewController>()) {
        preview->SetHero(skin, true);
    }
    GetGameObject().SetActive(false);
}
