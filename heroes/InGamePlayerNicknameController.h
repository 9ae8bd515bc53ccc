#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Text;

// The nickname label over a hero, coloured by team, set on every client by the remote call
// "SetupRPC" with a string and an integer. Nicknames are shown as plain text.
class InGamePlayerNicknameController : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Sends "SetupRPC" with the nickname and team to every client on this hero.
    void SetupAllPlayers(const std::string& nickname, int team);
    // Receiver of "SetupRPC" (string, int): sets the label's text and team colour.
    void SetupRPC(std::string nickname, int team);
    // The look's team colours (team 1 blue, team 2 red-orange), white for no team; each
    // reads on the tag's dark plate.
    static Color GetTeamColor(int team);

private:
    Ref<Text> _nickname;
};
