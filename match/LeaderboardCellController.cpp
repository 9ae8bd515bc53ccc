/*
 * Fills the widgets of one leaderboard row. The three score setups differ in the score text they
 * build and share SetRow for writing it, and the final one also recolours the row by place.
 * SetupSeat adds the place number, mark and icon. Widgets are looked up at each use and skipped
 * when null, so a row may lack some of them.
 */
#include "match/LeaderboardCellController.h"

#include "platform/engine/Contrast.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LeaderboardCellController::Fields(FieldVisitor& fields) {
    fields("_nicknameText", _nicknameText);
    fields("_scoreText", _scoreText);
    fields("_backgroundImage", _backgroundImage);
    fields("_placeText", _placeText);
    fields("_seatMark", _seatMark);
    fields("_icon", _icon);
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
        text->SetText(std::move(score));
    }
}

void LeaderboardCellController::SetNickname(const std::string& nickname) {
    if (Text* text = _nicknameText.Get()) {
        text->SetPlainText(true);
        text->SetText(nickname);
    }
}

void LeaderboardCellController::SetupLocal(const std::string& nickname, int score) {
    SetRow(nickname, std::to_string(score));
}

void LeaderboardCellController::SetupGlobal(const std::string& nickname, int score,
                                            int addedScore) {
    // The plus sign is fixed text, so a round without points still shows its gain, as in "7 (+0)".
    SetRow(nickname, std::to_string(score) + " (+" + std::to_string(addedScore) + ")");
}

void LeaderboardCellController::SetupFinalGlobal(const std::string& nickname, int score,
                                                 int place) {
    SetRow(nickname, std::to_string(score));
    Image* background = _backgroundImage.Get();
    // The text colours depend on the place colour painted behind them, so without a background
    // they stay as they were.
    if (background == nullptr) {
        return;
    }
    // Ties share a colour: places 1, 1, 3 give two first-place rows and one third-place row, with
    // no second. Place 4 and beyond take the last colour.
    const Color colour = place == 1   ? _firstPlaceColor
                         : place == 2 ? _secondPlaceColor
                         : place == 3 ? _thirdPlaceColor
                                      : _lastPlaceColor;
    background->SetColor(colour);
    const Color text = TextColorOn(colour);
    for (Text* label : {_nicknameText.Get(), _scoreText.Get(), _placeText.Get()}) {
        if (label != nullptr) {
            label->SetColor(text);
        }
    }
}

void LeaderboardCellController::SetupSeat(int place, Color mark, const std::string& icon) {
    if (Text* text = _placeText.Get()) {
        text->SetText(std::to_string(place) + ".");
    }
    if (Image* image = _seatMark.Get()) {
        image->SetColor(mark);
    }
    if (Image* image = _icon.Get()) {
        image->SetSprite(icon);
    }
}

Color LeaderboardCellController::TextColorOn(Color background) {
    constexpr Color Dark{0.067f, 0.082f, 0.122f, 1.0f};
    constexpr Color Light{0.961f, 0.969f, 0.98f, 1.0f};
    // The stronger contrast wins; on a white background Light would nearly vanish, so Dark is
    // taken. An exact tie goes to Light.
    return Contrast::Ratio(Dark, background) > Contrast::Ratio(Light, background) ? Dark : Light;
}
