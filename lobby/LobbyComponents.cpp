#include "lobby/LobbyComponents.h"

#include "lobby/HeroesDatabase.h"
#include "lobby/PlayerSkinIcon.h"
#include "lobby/SessionController.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterLobbyComponents(ComponentRegistry& registry) {
    registry.Register<SessionController>("SessionController");
    registry.Register<HeroesDatabase>("HeroesDatabase");
    registry.Register<PlayerSkinIcon>("PlayerSkinIcon");
}
