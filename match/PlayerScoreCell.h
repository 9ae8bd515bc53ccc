#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Image;
class Text;

// One seat's cell of the live score list: nickname (plain text), round score and skin icon.
class PlayerScoreCell : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // Shows the nickname and a score of 0, and remembers the seat.
    void Setup(const std::string& nickname, int playerID);
    // Shows the score as decimal text.
    void SetScore(int score);
    // Shows the skin icon (sprite name and flat colour).
    void SetPlayerIcon(const std::string& sprite, Color color);
    // Colours the mark beside the row: the seat's colour, or its team's in a team game.
    void SetSeatMark(Color color);
    // The seat of the cell.
    int GetPlayerID() const { return _playerID; }

private:
    Ref<Text> _nicknameField;
    Ref<Text> _scoreField;
    Ref<Image> _icon;
    Ref<Image> _seatMark;
    int _playerID = 0;
};
