#pragma once

#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Image;
class NetworkPlayer;
class Text;

// One row of the room screen's player list: skin icon, nickname (plain text), a background
// coloured by readiness, and a kick button that only the master sees, never on its own row.
class PlayerListingCell : public Component {
public:
    static constexpr Color ReadyColor{0.25f, 1.0f, 0.5f, 1.0f};
    static constexpr Color NotReadyColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color DeveloperColor{0.028f, 0.65f, 0.84f, 1.0f};

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Shows `player` with the icon of its skin (sprite and colour; empty sprite: none).
    void SetPlayerInfo(NetworkPlayer& player, const std::string& icon, Color iconColor);
    // Bound to the kick button: the master closes this player's connection.
    void KickClicked();

    // The player of this row (nullptr once gone).
    NetworkPlayer* Player() const;
    int Actor() const { return _actor; }
    bool IsReady() const { return _isReady; }
    void SetIsReady(bool ready);

private:
    Ref<Text> _nameText;
    Ref<Image> _icon;
    Ref<Image> _background;
    Ref<GameObject> _kickButton;
    int _actor = 0;
    bool _isReady = false;
};
