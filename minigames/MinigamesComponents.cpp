/*
 * Ties each component class of the mini-games to the text name under which the registry knows it.
 * Everything happens in one function that only fills the registry it is given, so it has to run
 * before data that uses these names is loaded. Registration needs the full class definitions,
 * which is why the component headers are included here.
 */
#include "minigames/MinigamesComponents.h"

#include "minigames/BallKick.h"
#include "minigames/BallRespawner.h"
#include "minigames/CountingStarsSpawner.h"
#include "minigames/GameController_Arrows.h"
#include "minigames/GameController_CountingStars.h"
#include "minigames/GameController_MathClass.h"
#include "minigames/GameController_RunAndJump.h"
#include "minigames/GameController_Running.h"
#include "minigames/InterfaceController_MathClass.h"
#include "minigames/InterfaceController_Quiz.h"
#include "minigames/LocalisedText.h"
#include "minigames/ObjectsSpawnerArea.h"
#include "minigames/ObjectsSpawnerPoints.h"
#include "minigames/ObjectsSpawnerScreenSides.h"
#include "minigames/ObjectsSpawnerTwoStatesPoints.h"
#include "minigames/PipePair.h"
#include "minigames/SpawnCallerByDistance.h"
#include "minigames/SpawnCallerByTime.h"
#include "minigames/TwoStatesEffect.h"
#include "minigames/TwoStatesSpawnPoint.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMinigamesComponents(ComponentRegistry& registry) {
    // The string is the name that data uses, separate from the C++ class name: renaming a class
    // leaves data working as long as its string stays, while changing a string breaks the data
    // that holds the old one.
    registry.Register<ObjectsSpawner>("ObjectsSpawner");
    registry.Register<ObjectsSpawnerArea>("ObjectsSpawnerArea");
    registry.Register<ObjectsSpawnerPoints>("ObjectsSpawnerPoints");
    registry.Register<ObjectsSpawnerTwoStatesPoints>("ObjectsSpawnerTwoStatesPoints");
    registry.Register<ObjectsSpawnerScreenSides>("ObjectsSpawnerScreenSides");
    registry.Register<TwoStatesSpawnPoint>("TwoStatesSpawnPoint");
    registry.Register<TwoStatesEffect>("TwoStatesEffect");
    registry.Register<SpawnCallerByTime>("SpawnCallerByTime");
    registry.Register<SpawnCallerByDistance>("SpawnCallerByDistance");
    registry.Register<LocalisedText>("LocalisedText");
    registry.Register<BallRespawner>("BallRespawner");
    registry.Register<BallKick>("BallKick");
    registry.Register<PipePair>("PipePair");
    // The plain running controller is registered beside its derived one, so a scene can use it as
    // it is, with a countdown that spawns nothing.
    registry.Register<GameController_Running>("GameController_Running");
    registry.Register<GameController_RunAndJump>("GameController_RunAndJump");
    registry.Register<GameController_Arrows>("GameController_Arrows");
    registry.Register<GameController_MathClass>("GameController_MathClass");
    registry.Register<GameController_CountingStars>("GameController_CountingStars");
    registry.Register<CountingStarsSpawner>("CountingStarsSpawner");
    // Both boards are registered, as a quiz without problem labels can use the plain one.
    registry.Register<InterfaceController_Quiz>("InterfaceController_Quiz");
    registry.Register<InterfaceController_MathClass>("InterfaceController_MathClass");
}
