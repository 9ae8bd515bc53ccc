#include "lobby/LobbyComponents.h"

#include "lobby/SessionController.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterLobbyComponents(ComponentRegistry& registry) {
    registry.Register<SessionController>("SessionController");
}
