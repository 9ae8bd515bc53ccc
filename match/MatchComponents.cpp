/*
 * Ties the match component types to the names they are registered under, in a single call that
 * works on the caller's registry. Nothing is registered by including this code alone, so the call
 * has to come before these names are looked up in that registry.
 */
#include "match/MatchComponents.h"

#include "match/CountDownDisplay.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameNumberText.h"
#include "match/InterfaceController.h"
#include "match/Leaderboard.h"
#include "match/LeaderboardCellController.h"
#include "match/LeaveRoomAndLoadMenu.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/PlayerScoreCell.h"
#include "match/PlayersScoreList.h"
#include "match/StartGameLoadingScreenController.h"
#include "match/Timer.h"
#include "platform/engine/ComponentRegistry.h"

// Each string stands apart from its type, so renaming a class leaves the registered name as it was
// until the text is edited too. A new match component needs its header above and a line here.
void RegisterMatchComponents(ComponentRegistry& registry) {
    registry.Register<CountDownDisplay>("CountDownDisplay");
    registry.Register<GameController>("GameController");
    registry.Register<GameHintPanelController>("GameHintPanelController");
    registry.Register<InterfaceController>("InterfaceController");
    registry.Register<OnlinePlayerIdentificator>("OnlinePlayerIdentificator");
    registry.Register<Timer>("Timer");
    registry.Register<GameNumberText>("GameNumberText");
    registry.Register<Leaderboard>("Leaderboard");
    registry.Register<LeaderboardCellController>("LeaderboardCellController");
    registry.Register<LeaveRoomAndLoadMenu>("LeaveRoomAndLoadMenu");
    registry.Register<PlayerScoreCell>("PlayerScoreCell");
    registry.Register<PlayersScoreList>("PlayersScoreList");
    registry.Register<StartGameLoadingScreenController>("StartGameLoadingScreenController");
}
