/*
 * Ties each component type to the string name under which the registry knows it, one call per
 * type.
 */
#include "platform/net/client/NetworkComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/net/client/NetworkBodySync.h"
#include "platform/net/client/NetworkIdentity.h"

void RegisterNetworkComponents(ComponentRegistry& registry) {
    registry.Register<NetworkIdentity>("NetworkIdentity");
    registry.Register<NetworkBodySync>("NetworkBodySync");
}
