#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/wire/CustomTypes.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// A network client's connection to the room service: the transport, the connection state
// (connecting, handshake, ready, in a room or on the way in or out, in the lobby) and the
// messages both ways. It encodes what the client sends and decodes what arrives; what the
// messages mean is the client's business.
class ClientConnection {
public:
    enum class State { Disconnected, Connecting, Handshake, Ready, Joining, InRoom, Leaving };

    // One thing the transport reported, in arrival order.
    struct Inbound {
        enum class Kind { Connected, Message, Disconnected } What = Kind::Message;
        protocol::Message Body;
        DisconnectCause Cause = DisconnectCause::None;
    };

    // `types` encodes and decodes custom values; it must outlive the connection.
    ClientConnection(std::unique_ptr<ClientTransport> transport, const CustomTypes& types);
    // Closes the transport if it is connected.
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    bool HasTransport() const { return _transport != nullptr; }
    // Swaps `transport` with the current one, only while the connection has ended; false
    // (logged) and nothing changes otherwise.
    bool SwapTransport(std::unique_ptr<ClientTransport>& transport);
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

    // Starts connecting (false, logged, without a transport or with a connection under way).
    bool Connect(const std::string& host, uint16_t port);
    // Asks the transport to close; the client ends the connection in its next network phase.
    void RequestDisconnect();
    bool DisconnectRequested() const { return _disconnectRequested; }
    // Closes the transport at once (the service closed, or speaks another protocol).
    void CloseTransport();
    // Marks the connection ended and forgets the lobby and any join; false when it had ended.
    bool MarkDisconnected();

    // The transport is connected and the client has not asked to disconnect.
    bool IsConnected() const;
    // Connected and accepted, with no room operation under way.
    bool IsConnectedAndReady() const;

    // The join under way, and whether it may create a room.
    void BeginJoin(bool creates);
    bool JoinCreates() const { return _joinCreates; }

    bool InLobby() const { return _inLobby; }
    // Marks the lobby joined; OnJoinedLobby is due when it was not joined before.
    void EnterLobby();
    // Whether OnJoinedLobby is due (once).
    bool TakeLobbyNotice();

    // Encodes and sends `message`; false (logged) when not connected or it does not encode.
    bool Send(const protocol::Message& message, Channel channel = Channel::Reliable);
    // Polls the transport: what arrived since the last poll, decoded, in order. Messages that do
    // not decode are dropped with a logged line.
    std::vector<Inbound> Poll();

private:
    std::unique_ptr<ClientTransport> _transport;
    const CustomTypes* _types;
    State _state = State::Disconnected;
    bool _disconnectRequested = false;
    bool _inLobby = false;
    bool _lobbyNoticePending = false;
    bool _joinCreates = false;
    std::vector<Inbound> _inbox;
    std::vector<uint8_t> _sendBuffer;  // Send's encoding buffer, kept for its room
};
