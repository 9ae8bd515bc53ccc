/*
 * Logs the start and end of a connection before handing the event on, so the log line precedes
 * whatever the next handler does; received data passes through unlogged.
 */
#include "app/server/ConnectionLog.h"

#include "platform/engine/Log.h"

void ConnectionLog::OnConnected(PeerId peer, const std::string& address) {
    Log::Info("Connection {} from {}", peer, address);
    _next.OnConnected(peer, address);
}

void ConnectionLog::OnReceived(PeerId peer, Channel channel, std::span<const uint8_t> bytes) {
    _next.OnReceived(peer, channel, bytes);
}

void ConnectionLog::OnDisconnected(PeerId peer, DisconnectCause cause) {
    Log::Info("Connection {} ended: {}", peer, ToString(cause));
    _next.OnDisconnected(peer, cause);
}
