/*
 * Answers for one room member through its client and forwards its property writes there. A null
 * _client marks a detached player, which is never master and whose writes are refused.
 */
#include "platform/net/client/NetworkPlayer.h"

#include "platform/engine/Log.h"
#include "platform/net/client/NetworkClient.h"

bool NetworkPlayer::IsMasterClient() const {
    return _client != nullptr && _client->CurrentRoom() != nullptr &&
           _client->CurrentRoom()->MasterClientId() == _actor;
}

bool NetworkPlayer::SetCustomProperties(const Hashtable& changes) {
    if (_client == nullptr) {
        Log::Error("SetCustomProperties on player \"{}\" refused: the player has left the room",
                   _nickName);
        return false;
    }
    return _client->SendPlayerProperties(*this, changes);
}
