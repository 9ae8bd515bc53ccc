/*
 * Looks up the localised text once, on waking; nothing here refreshes it later.
 */
#include "minigames/LocalisedText.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

void LocalisedText::Fields(FieldVisitor& fields) {
    fields("_key", _key);
}

void LocalisedText::Awake() {
    auto* text = GetComponent<Text>();
    // Without a Text on the same object there is nothing to fill, so the key is not looked up.
    if (text == nullptr) {
        Log::Error("LocalisedText on \"{}\": no Text beside it; add one", GetGameObject().Name());
        return;
    }
    text->SetText(Localisation::Of(GetApp()).Get(_key));
}
