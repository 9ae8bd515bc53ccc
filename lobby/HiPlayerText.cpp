/*
 * Builds the greeting once in Start, so a nickname or language changed later does not alter it.
 */
#include "lobby/HiPlayerText.h"

#include "platform/net/client/Network.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Text.h"

void HiPlayerText::Start() {
    auto* label = GetComponent<Text>();
    if (label == nullptr) {
        return;
    }
    NetworkPlayer* local = Network::LocalPlayer();
    // Set before the text, so markup characters in a nickname appear as typed.
    label->SetPlainText(true);
    label->SetText(Localisation::Of(GetApp()).Get(GreetingKey) + ", " +
                   (local != nullptr ? local->NickName() : std::string()) + "!");
}
