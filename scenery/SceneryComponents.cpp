/*
 * Binds eight scenery component types to the string names by which the registry knows them. A new
 * component of this group needs its own line below, and a changed literal no longer matches data
 * written with the old name.
 */
#include "scenery/SceneryComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "scenery/AutoRotateByMoveDirection2D.h"
#include "scenery/GameObjectSize.h"
#include "scenery/InfiniteBackground.h"
#include "scenery/Lifetime.h"
#include "scenery/MoveForward.h"
#include "scenery/SceneMover.h"
#include "scenery/SyncWithPlayer.h"
#include "scenery/SyncWithScenePosition.h"

void RegisterSceneryComponents(ComponentRegistry& registry) {
    registry.Register<AutoRotateByMoveDirection2D>("AutoRotateByMoveDirection2D");
    registry.Register<GameObjectSize>("GameObjectSize");
    registry.Register<InfiniteBackground>("InfiniteBackground");
    registry.Register<Lifetime>("Lifetime");
    registry.Register<MoveForward>("MoveForward");
    registry.Register<SceneMover>("SceneMover");
    registry.Register<SyncWithPlayer>("SyncWithPlayer");
    registry.Register<SyncWithScenePosition>("SyncWithScenePosition");
}
