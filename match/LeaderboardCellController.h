#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Image;
class Text;

// One row of a leaderboard: place, the seat's mark, skin icon, nickname (plain text), score
// and, in the final standings, a background colour by place; on a light place colour (gold,
// silver, bronze) the row's texts turn dark so that they stay readable.
class LeaderboardCellController : public Component {
public:
    void Fields(FieldVisitor& fields) override;

    // A row of the round's view: nickname and local score.
    void SetupLocal(const std::string& nickname, int score);
    // A row of the match view during the match: "7 (+2)".
    void SetupGlobal(const std::string& nickname, int score, int addedScore);
    // A row of the final standings: the score, coloured by place (1, 2, 3, any other).
    void SetupFinalGlobal(const std::string& nickname, int score, int place);
    // Who the row is: its place number (shared by equal scores), the seat's (or team's) mark colour and skin icon.
    void SetupSeat(int place, Color mark, const std::string& icon);

    // The texts' colour on a row background: dark on a light one, else white.
    static Color TextColorOn(Color background);

    // Shows another name in the row (its away mark comes and goes).
    void SetNickname(const std::string& nickname);

private:
    void SetRow(const std::string& nickname, std::string score);

    Ref<Text> _nicknameText;
    Ref<Text> _scoreText;
    Ref<Image> _backgroundImage;
    Ref<Text> _placeText;
    Ref<Image> _seatMark;
    Ref<Image> _icon;
    Color _firstPlaceColor;
    Color _secondPlaceColor;
    Color _thirdPlaceColor;
    Color _lastPlaceColor;
};
