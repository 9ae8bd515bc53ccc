#include "minigames/MinigamesComponents.h"

#include "minigames/GameController_Arrows.h"
#include "minigames/GameController_RunAndJump.h"
#include "minigames/GameController_Running.h"
#include "minigames/LocalisedText.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMinigamesComponents(ComponentRegistry& registry) {
    registry.Register<GameController_Running>("GameController_Running");
    registry.Register<GameController_RunAndJump>("GameController_RunAndJump");
    registry.Register<GameController_Arrows>("GameController_Arrows");
    registry.Register<LocalisedText>("LocalisedText");
}
