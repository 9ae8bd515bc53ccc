#include "platform/net/client/NetworkRoom.h"

#include "platform/net/client/NetworkClient.h"

void NetworkRoom::SetIsOpen(bool open) {
    _client->SendRoomFlags(open, std::nullopt);
}

void NetworkRoom::SetIsVisible(bool visible) {
    _client->SendRoomFlags(std::nullopt, visible);
}

bool NetworkRoom::SetCustomProperties(const Hashtable& changes) {
    return _client->SendRoomProperties(changes);
}
