/*
 * Runs the state machine of one connection and moves messages between the client and its
 * transport. Connect leads from Disconnected to Connecting; the client sets the later states as
 * messages arrive, and MarkDisconnected leads back. Send encodes into a reused buffer, while Poll
 * collects what the transport reports into _inbox and hands it over as one batch. A requested
 * disconnect is just a flag until the client acts on it in its next poll.
 */
#include "platform/net/client/ClientConnection.h"

#include "platform/engine/Log.h"
#include "platform/net/client/NetworkRequire.h"

ClientConnection::ClientConnection(std::unique_ptr<ClientTransport> transport,
                                   const CustomTypes& types)
    : _transport(std::move(transport)), _types(&types) {}

ClientConnection::~ClientConnection() {
    if (_transport && _transport->IsConnected()) {
        _transport->Disconnect();
    }
}

bool ClientConnection::SwapTransport(std::unique_ptr<ClientTransport>& transport) {
    if (!NetworkRequire(_state == State::Disconnected, "SwapTransport",
                        "disconnect before switching to another room service")) {
        return false;
    }
    // The caller gets the old transport back through the same pointer, so it can keep it and swap
    // it in again later.
    std::swap(_transport, transport);
    return true;
}

bool ClientConnection::Connect(const std::string& host, uint16_t port) {
    if (!NetworkRequire(_transport != nullptr, "Connect", "install the client with a transport")) {
        return false;
    }
    if (!NetworkRequire(_state == State::Disconnected, "Connect",
                        "disconnect first; the client is connected or connecting")) {
        return false;
    }
    // State and flag are set before the transport is called, so whatever it does inside the call
    // sees a connection under way.
    _state = State::Connecting;
    _disconnectRequested = false;
    _transport->Connect(host, port);
    return true;
}

void ClientConnection::RequestDisconnect() {
    if (_state == State::Disconnected || _disconnectRequested) {
        return;
    }
    // The state stays as it is, yet IsConnected and IsConnectedAndReady turn false at once;
    // NetworkClient::Poll sees the flag and ends the connection.
    _disconnectRequested = true;
    _transport->Disconnect();
}

void ClientConnection::CloseTransport() {
    _transport->Disconnect();
}

// The result tells the first end of a connection from a repeated one, so the client cleans up and
// notifies once. _joinCreates is left alone: after a redirect the client reads it again on the new
// connection.
bool ClientConnection::MarkDisconnected() {
    if (_state == State::Disconnected) {
        return false;
    }
    _state = State::Disconnected;
    _disconnectRequested = false;
    _inLobby = false;
    _lobbyNoticePending = false;
    return true;
}

bool ClientConnection::IsConnected() const {
    return _state != State::Disconnected && _state != State::Connecting && !_disconnectRequested;
}

bool ClientConnection::IsConnectedAndReady() const {
    return (_state == State::Ready || _state == State::InRoom) && !_disconnectRequested;
}

void ClientConnection::BeginJoin(bool creates) {
    _state = State::Joining;
    _joinCreates = creates;
}

void ClientConnection::EnterLobby() {
    _lobbyNoticePending = !_inLobby;
    _inLobby = true;
}

bool ClientConnection::TakeLobbyNotice() {
    const bool due = _lobbyNoticePending;
    _lobbyNoticePending = false;
    return due;
}

bool ClientConnection::Send(const protocol::Message& message, Channel channel) {
    // Handshake is enough to send, because the client's Hello goes out in that state.
    if (_transport == nullptr || _state == State::Disconnected || _state == State::Connecting) {
        Log::Error("Cannot send to the room service: not connected; connect first");
        return false;
    }
    // The buffer is taken for the send and handed back after it, so a send from inside the
    // transport's call would start one of its own.
    std::vector<uint8_t> bytes = std::move(_sendBuffer);
    const bool encoded = protocol::EncodeInto(message, bytes, _types);  // logs why not
    if (encoded) {
        _transport->Send(channel, bytes);
    }
    _sendBuffer = std::move(bytes);
    // True means the message was encoded and handed to the transport, not that it arrived.
    return encoded;
}

std::vector<ClientConnection::Inbound> ClientConnection::Poll() {
    if (_transport == nullptr) {
        return {};
    }
    ClientTransport::Events events;
    // The callbacks just queue, so no game code runs inside the transport's poll.
    events.Connected = [this] { _inbox.push_back({Inbound::Kind::Connected, {}, {}}); };
    events.Received = [this](Channel, std::span<const uint8_t> bytes) {
        std::string error;
        std::optional<protocol::Message> message = protocol::Decode(bytes, _types, error);
        if (!message) {
            Log::Error(
                "Dropped a message from the room service that does not decode ({}); "
                "client and server builds may differ",
                error);
            return;
        }
        _inbox.push_back({Inbound::Kind::Message, std::move(*message), {}});
    };
    events.Disconnected = [this](DisconnectCause cause) {
        _inbox.push_back({Inbound::Kind::Disconnected, {}, cause});
    };
    _transport->Poll(events);
    std::vector<Inbound> inbox = std::move(_inbox);
    // A moved-from vector has an unspecified content, so it is cleared before the next poll
    // appends to it.
    _inbox.clear();
    return inbox;
}
