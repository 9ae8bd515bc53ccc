/*
 * Fills one leaderboard row. The setup methods differ in how they word the score and hand both
 * texts to SetRow; the final standings then also tint the background. A text or image that is not
 * set is skipped without a log, and the rest of the row is still filled.
 */
#include "match/LeaderboardCellController.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LeaderboardCellController::Fields(FieldVisitor& fields) {
    fields("_nicknameText", _nicknameText);
    fields("_scoreText", _scoreText);
    fields("_backgroundImage", _backgroundImage);
    fields("_firstPlaceColor", _firstPlaceColor);
    fields("_secondPlaceColor", _secondPlaceColor);
    fields("_thirdPlaceColor", _thirdPlaceColor);
    fields("_lastPlaceColor", _lastPlaceColor);
}

void LeaderboardCellController::SetRow(const std::string& nickname, std::string score) {
    if (Text* text = _nicknameText.Get()) {
        text->SetPlainText(true);  // typed by a player: never read as mark-up
        text->SetText(nickname);
    }
    if (Text* text = _scoreText.Get()) {
        // The score comes in by value, so the string each caller has just built is passed on
        // without a copy.
        text->SetText(std::move(score));
    }
}

void LeaderboardCellController::SetupLocal(const std::string& nickname, int score) {
    SetRow(nickname, std::to_string(score));
}

void LeaderboardCellController::SetupGlobal(const std::string& nickname, int score,
                                            int addedScore) {
    SetRow(nickname, std::to_string(score) + " (+" + std::to_string(addedScore) + ")");
}

void LeaderboardCellController::SetupFinalGlobal(const std::string& nickname, int score,
                                                 int place) {
    SetRow(nickname, std::to_string(score));
    Image* background = _backgroundImage.Get();
    // The texts are already set by now, so a row without a background image merely stays
    // uncoloured.
    if (background == nullptr) {
        return;
    }
    switch (place) {
        case 1:
            background->SetColor(_firstPlaceColor);
            break;
        case 2:
            background->SetColor(_secondPlaceColor);
            break;
        case 3:
            background->SetColor(_thirdPlaceColor);
            break;
        // Place 4 and all later places share this colour, not just the bottom row: in a table of
        // six, places 4, 5 and 6 look alike.
        default:
            background->SetColor(_lastPlaceColor);
            break;
    }
}
