#include "minigames/MinigamesComponents.h"

#include "minigames/BallKick.h"
#include "minigames/BallRespawner.h"
#include "minigames/LocalisedText.h"
#include "minigames/ObjectsSpawnerArea.h"
#include "minigames/ObjectsSpawnerPoints.h"
#include "minigames/ObjectsSpawnerScreenSides.h"
#include "minigames/ObjectsSpawnerTwoStatesPoints.h"
#include "minigames/SpawnCallerByDistance.h"
#include "minigames/SpawnCallerByTime.h"
#include "minigames/TwoStatesSpawnPoint.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMinigamesComponents(ComponentRegistry& registry) {
    registry.Register<ObjectsSpawner>("ObjectsSpawner");
    registry.Register<ObjectsSpawnerArea>("ObjectsSpawnerArea");
    registry.Register<ObjectsSpawnerPoints>("ObjectsSpawnerPoints");
    registry.Register<ObjectsSpawnerTwoStatesPoints>("ObjectsSpawnerTwoStatesPoints");
    registry.Register<ObjectsSpawnerScreenSides>("ObjectsSpawnerScreenSides");
    registry.Register<TwoStatesSpawnPoint>("TwoStatesSpawnPoint");
    registry.Register<SpawnCallerByTime>("SpawnCallerByTime");
    registry.Register<SpawnCallerByDistance>("SpawnCallerByDistance");
    registry.Register<LocalisedText>("LocalisedText");
    registry.Register<BallRespawner>("BallRespawner");
    registry.Register<BallKick>("BallKick");
}
