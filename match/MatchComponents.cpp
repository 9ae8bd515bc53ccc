#include "match/MatchComponents.h"

#include "match/CountDownDisplay.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/InterfaceController.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/Timer.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMatchComponents(ComponentRegistry& registry) {
    registry.Register<CountDownDisplay>("CountDownDisplay");
    registry.Register<GameController>("GameController");
    registry.Register<GameHintPanelController>("GameHintPanelController");
    registry.Register<InterfaceController>("InterfaceController");
    registry.Register<OnlinePlayerIdentificator>("OnlinePlayerIdentificator");
    registry.Register<Timer>("Timer");
}
