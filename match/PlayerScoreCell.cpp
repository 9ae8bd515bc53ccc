/*
 * Shows one seat's name, score, icon and mark, skipping widgets that are not set. Setup comes
 * first, because it puts the shown score back to 0 and stores the seat.
 */
#include "match/PlayerScoreCell.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void PlayerScoreCell::Fields(FieldVisitor& fields) {
    fields("_nicknameField", _nicknameField);
    fields("_scoreField", _scoreField);
    fields("_icon", _icon);
    fields("_seatMark", _seatMark);
    fields("_playerID", _playerID);
}

void PlayerScoreCell::Setup(const std::string& nickname, int playerID) {
    if (Text* field = _nicknameField.Get()) {
        field->SetPlainText(true);  // typed by a player: never read as mark-up
        field->SetText(nickname);
    }
    // Stored even when the texts are missing, since PlayersScoreList finds the cell for a changed
    // score by this number.
    _playerID = playerID;
    SetScore(0);
}

void PlayerScoreCell::SetScore(int score) {
    if (Text* field = _scoreField.Get()) {
        field->SetText(std::to_string(score));
    }
}

void PlayerScoreCell::SetPlayerIcon(const std::string& sprite, Color color) {
    if (Image* icon = _icon.Get()) {
        icon->SetSprite(sprite);
        icon->SetColor(color);
    }
}

void PlayerScoreCell::SetSeatMark(Color color) {
    if (Image* mark = _seatMark.Get()) {
        mark->SetColor(color);
    }
}
