/*
 * Fills one row of the player list and keeps the member's actor number instead of a pointer to it.
 * Player() looks that number up in the current room on each call, so the row does not hold on to a
 * member who has left, and KickClicked relies on this lookup.
 */
#include "lobby/PlayerListingCell.h"

#include "match/AwayMark.h"
#include "match/Constants.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void PlayerListingCell::Fields(FieldVisitor& fields) {
    fields("_nameText", _nameText);
    fields("_icon", _icon);
    fields("_background", _background);
    fields("_kickButton", _kickButton);
}

void PlayerListingCell::Bind(Operations& ops) {
    ops.Call("KickClicked", &PlayerListingCell::KickClicked);
}

void PlayerListingCell::SetPlayerInfo(NetworkPlayer& player, const std::string& icon,
                                      Color iconColor) {
    _actor = player.ActorNumber();
    const Value* ready = player.CustomProperties().Find(Constants::PlayerReady);
    // A missing property, or one that is not a bool, counts as not ready.
    const bool* flag = ready != nullptr ? ready->TryGet<bool>() : nullptr;
    SetIsReady(flag != nullptr && *flag);
    if (Text* name = _nameText.Get()) {
        // Plain text mode is set before the nickname, which is text that a player typed.
        name->SetPlainText(true);
        name->SetText(AwayMark::Name(player.NickName(), player.IsInactive()));
        const Value* developer = player.CustomProperties().Find(Constants::PlayerIsDeveloper);
        if (developer != nullptr && developer->AsInteger().value_or(0) == 1) {
            name->SetColor(DeveloperColor);
        }
    }
    if (GameObject* kick = _kickButton.Get()) {
        kick->SetActive(Network::IsMasterClient() && !player.IsLocal());
    }
    if (Image* image = _icon.Get()) {
        image->SetSprite(icon);
        image->SetColor(iconColor);
        // An empty sprite name turns the image off instead of leaving it without a sprite.
        image->SetEnabled(!icon.empty());
    }
}

void PlayerListingCell::KickClicked() {
    NetworkPlayer* player = Player();
    NetworkClient* client = Network::Client();
    // Checked again at the click, because the player may have left or the master may have changed
    // since the button was last set.
    if (player == nullptr || client == nullptr || !Network::IsMasterClient() || player->IsLocal()) {
        return;
    }
    Log::Info("Disconnected: {}", client->CloseConnection(*player) ? "True" : "False");
}

NetworkPlayer* PlayerListingCell::Player() const {
    NetworkRoom* room = Network::CurrentRoom();
    return room != nullptr ? room->GetPlayer(_actor) : nullptr;
}

void PlayerListingCell::SetIsReady(bool ready) {
    _isReady = ready;
    if (Image* background = _background.Get()) {
        background->SetColor(ready ? ReadyColor : NotReadyColor);
    }
}
