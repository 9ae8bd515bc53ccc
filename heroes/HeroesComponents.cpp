/*
 * Ties the component names used in scene and template data to the hero classes that implement
 * them. The single function fills a registry that the caller owns and keeps no state of its own.
 */
#include "heroes/HeroesComponents.h"

#include "heroes/AnimationController.h"
#include "heroes/BotController.h"
#include "heroes/BotJumpAreaSettings.h"
#include "heroes/BotMovePointIndex.h"
#include "heroes/CharacterAttackController.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/FlappyBirdMoveController.h"
#include "heroes/GateController.h"
#include "heroes/HeroAutoSetup.h"
#include "heroes/HeroLook.h"
#include "heroes/InGamePlayerNicknameController.h"
#include "heroes/PlatformerPlayerController.h"
#include "heroes/PlayerSpawner.h"
#include "heroes/PlayersSpawner.h"
#include "heroes/RacingCheckLineController.h"
#include "heroes/RacingFinishLineController.h"
#include "heroes/RacingPlayerTracker.h"
#include "heroes/RemoveObstaclesOnCollide.h"
#include "heroes/TankController.h"
#include "heroes/Teleport.h"
#include "heroes/TimerBomb.h"
#include "platform/engine/ComponentRegistry.h"

// Has to run before data that names these components is loaded. The string is the key that the
// data uses, so renaming a class must leave its string alone unless the data changes too. A new
// hero component needs its header included above and a line here.
void RegisterHeroesComponents(ComponentRegistry& registry) {
    registry.Register<CharacterMoveController>("CharacterMoveController");
    // Registered under its own name although it derives from CharacterMoveController, so a
    // template can choose the flapping jump instead of the ordinary one.
    registry.Register<FlappyBirdMoveController>("FlappyBirdMoveController");
    registry.Register<PlatformerPlayerController>("PlatformerPlayerController");
    registry.Register<AnimationController>("AnimationController");
    registry.Register<CharacterAttackController>("CharacterAttackController");
    registry.Register<InGamePlayerNicknameController>("InGamePlayerNicknameController");
    // Has no behaviour, but templates that carry the marker still need its name to resolve.
    registry.Register<HeroAutoSetup>("HeroAutoSetup");
    registry.Register<HeroLook>("HeroLook");
    registry.Register<BotController>("BotController");
    registry.Register<BotJumpAreaSettings>("BotJumpAreaSettings");
    registry.Register<BotMovePointIndex>("BotMovePointIndex");
    // PlayersSpawner and PlayerSpawner are separate classes whose keys differ by one letter.
    registry.Register<PlayersSpawner>("PlayersSpawner");
    registry.Register<PlayerSpawner>("PlayerSpawner");
    registry.Register<TankController>("TankController");
    registry.Register<TimerBomb>("TimerBomb");
    registry.Register<Teleport>("Teleport");
    registry.Register<GateController>("GateController");
    registry.Register<RacingCheckLineController>("RacingCheckLineController");
    registry.Register<RacingFinishLineController>("RacingFinishLineController");
    registry.Register<RacingPlayerTracker>("RacingPlayerTracker");
    registry.Register<RemoveObstaclesOnCollide>("RemoveObstaclesOnCollide");
}
