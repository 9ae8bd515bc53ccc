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
    // Team 1 blue, team 2 red, any other white.
    static Color GetTeamColor(int team);

private:
    Ref<Text> _nickname;
};
