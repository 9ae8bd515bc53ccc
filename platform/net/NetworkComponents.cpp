/*
 * Ties two network component types to the string names by which the given registry will know them.
 */
#include "platform/net/NetworkComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/net/NetworkBodySync.h"
#include "platform/net/NetworkIdentity.h"

void RegisterNetworkComponents(ComponentRegistry& registry) {
    registry.Register<NetworkIdentity>("NetworkIdentity");
    registry.Register<NetworkBodySync>("NetworkBodySync");
}
