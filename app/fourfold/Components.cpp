#include "app/fourfold/Components.h"

#include "heroes/HeroesComponents.h"
#include "lobby/LobbyComponents.h"
#include "match/MatchComponents.h"
#include "minigames/MinigamesComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/net/client/NetworkComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/ServicesComponents.h"
#include "platform/ui/UiComponents.h"
#include "scenery/SceneryComponents.h"

// The single place where each module's registration function is called. A module that defines
// component classes adds its call here; the order does not matter.
void RegisterAllComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterAudioComponents(registry);
    RegisterNetworkComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterServicesComponents(registry);
    RegisterUiComponents(registry);
    RegisterSceneryComponents(registry);
    RegisterMatchComponents(registry);
    RegisterLobbyComponents(registry);
    RegisterHeroesComponents(registry);
    RegisterMinigamesComponents(registry);
}
