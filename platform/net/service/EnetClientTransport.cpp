/*
 * Drives one ENet host with a single peer through Idle, Connecting and Connected. Connect opens
 * the host, and Poll then services the socket, passes events to Handle and checks the connect
 * deadline. Ends that arise inside Connect or Disconnect are stored in _pendingDisconnect, so the
 * Disconnected callback runs only from within Poll. Close is the one way back to Idle and frees
 * the host, so _host and _peer are valid only outside that state.
 */
#include "platform/net/service/EnetClientTransport.h"

#include <enet/enet.h>

#include "platform/engine/Log.h"
#include "platform/net/service/EnetSupport.h"
#include "platform/net/wire/Protocol.h"

EnetClientTransport::EnetClientTransport(EnetClientOptions options) : _options(std::move(options)) {
    // Filled in once here, because later calls use both functions without checking them.
    if (!_options.Clock) {
        _options.Clock = &EnetSupport::SteadyMs;
    }
    if (!_options.Resolve) {
        _options.Resolve = &EnetSupport::SystemResolve;
    }
    EnetSupport::Initialize();
}

EnetClientTransport::~EnetClientTransport() {
    // A connect still under way has sent no messages to wait for, so its host is just destroyed.
    if (_peer != nullptr && _state == State::Connected) {
        CloseGracefully();
    }
    Close();
}

void EnetClientTransport::CloseGracefully() {
    // An end at once would go out beside the last packets: a packet lost on the way would never
    // be resent, and the end could overtake the others; the server would then see this client
    // leave without what it sent last.
    const auto cause = static_cast<uint32_t>(DisconnectCause::ClientRequest);
    enet_peer_disconnect_later(_peer, cause);
    // The real clock, not the options' one, which a test may hold still: this waits on a socket.
    const uint64_t deadline = EnetSupport::SteadyMs() + CloseWaitMs;
    ENetEvent event;
    // Each turn waits 10 ms at most for the socket, so the deadline is overrun only slightly. The
    // host and the state are left as they are; both callers run Close afterwards.
    while (EnetSupport::SteadyMs() < deadline) {
        const int result = enet_host_service(_host, &event, 10);
        if (result < 0) {
            break;
        }
        if (result > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
            return;  // the server has everything and knows of the end
        }
        if (result > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);  // nobody reads any more
        }
    }
    // Reached on a service error or when time is up: ENet sends this notice once, without waiting
    // for an acknowledgement.
    enet_peer_disconnect_now(_peer, cause);
}

void EnetClientTransport::Close() {
    // Destroying the host also frees its peers, so _peer must be cleared with it.
    if (_host != nullptr) {
        enet_host_destroy(_host);
    }
    _host = nullptr;
    _peer = nullptr;
    _state = State::Idle;
}

void EnetClientTransport::Connect(const std::string& host, uint16_t port) {
    if (_state != State::Idle) {
        Log::Error(
            "Connect to {}:{} ignored: already connected or connecting; call Disconnect "
            "first",
            host, port);
        return;
    }
    // An end not yet reported belongs to the previous connection; Poll would otherwise announce it
    // as the end of this one.
    _pendingDisconnect.reset();
    ENetAddress address{};
    address.port = port;
    // The first call returns 0 for a numeric address, and then the resolver, which may block, is
    // not run.
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 &&
        !_options.Resolve(host, address.host)) {
        Log::Error("Cannot resolve server host name '{}'; check the --server address", host);
        _pendingDisconnect = DisconnectCause::HostNameLookupFailed;
        return;
    }
    // No address means a client host that accepts no connections; the 1 is its only peer, and the
    // zeros leave bandwidth unlimited.
    _host = enet_host_create(nullptr, 1, EnetSupport::ChannelCount, 0, 0);
    if (_host == nullptr) {
        Log::Error("Cannot open a UDP socket to connect to {}:{}", host, port);
        _pendingDisconnect = DisconnectCause::ConnectFailed;
        return;
    }
    EnetSupport::ConfigureHost(_host);
    // The protocol version travels as the user data of the connect request.
    _peer = enet_host_connect(_host, &address, EnetSupport::ChannelCount, protocol::Version);
    if (_peer == nullptr) {
        Log::Error("Cannot start a connection to {}:{}", host, port);
        // Frees the host and returns to Idle, so that a later Connect is not ignored.
        Close();
        _pendingDisconnect = DisconnectCause::ConnectFailed;
        return;
    }
    // The connect request is only queued until now; without the flush it would wait for the next
    // Poll.
    enet_host_flush(_host);
    _state = State::Connecting;
    // With the default 5000 ms and a clock reading of 12000, the attempt fails from 17000 on.
    _connectDeadlineMs = _options.Clock() + _options.ConnectTimeoutMs;
}

void EnetClientTransport::Send(Channel channel, std::span<const uint8_t> bytes) {
    if (_state != State::Connected) {
        Log::Error("Send of {} bytes dropped: not connected to a server", bytes.size());
        return;
    }
    if (!IsSendablePacket(bytes, "ENet client")) {
        return;
    }
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), EnetSupport::PacketFlags(channel));
    // ENet owns the packet only once the send succeeds; after a failure it must be destroyed here
    // or it leaks.
    if (packet == nullptr || enet_peer_send(_peer, static_cast<uint8_t>(channel), packet) != 0) {
        if (packet != nullptr) {
            enet_packet_destroy(packet);
        }
        Log::Error("Send of {} bytes failed: the connection is closing", bytes.size());
        return;
    }
    enet_host_flush(_host);
}

void EnetClientTransport::Disconnect() {
    // Leaves a stored cause alone, so a Connect that has just failed is still reported with its
    // own cause.
    if (_state == State::Idle) {
        return;
    }
    if (_state == State::Connected) {
        CloseGracefully();
    }
    Close();
    _pendingDisconnect = DisconnectCause::ClientRequest;
}

void EnetClientTransport::Handle(const ENetEvent& event, const Events& events) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Set before the callback, so that the callback can already Send.
            _state = State::Connected;
            EnetSupport::ConfigurePeer(_peer);
            if (events.Connected) {
                events.Connected();
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            Channel channel = event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
            if (events.Received) {
                // The bytes belong to the packet destroyed just below; a receiver that needs them
                // longer must copy them.
                events.Received(channel, {event.packet->data, event.packet->dataLength});
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            // Read before Close resets the state. While still connecting, the cause is
            // ConnectFailed whatever the event's data says.
            DisconnectCause cause = _state == State::Connecting
                                        ? DisconnectCause::ConnectFailed
                                        : EnetSupport::CauseFromData(event.data);
            Close();  // before the notice, which may start a new connection
            if (events.Disconnected) {
                events.Disconnected(cause);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetClientTransport::Poll(const Events& events) {
    if (_pendingDisconnect) {
        DisconnectCause cause = *_pendingDisconnect;
        // Cleared before the callback: a Connect made there may fail and store a new cause, which
        // must survive until the next Poll.
        _pendingDisconnect.reset();
        if (events.Disconnected) {
            events.Disconnected(cause);
        }
    }
    ENetEvent event;
    // Re-checks the host each time: a notice may disconnect or reconnect.
    while (_host != nullptr && enet_host_service(_host, &event, 0) > 0) {
        Handle(event, events);
    }
    // Checked after the events, so an answer already waiting at the socket wins over an expired
    // deadline.
    if (_state == State::Connecting && _options.Clock() >= _connectDeadlineMs) {
        Log::Error(
            "The server did not answer within {} ms; check that it runs and the port is "
            "open",
            _options.ConnectTimeoutMs);
        // Closed before the callback, which may then call Connect at once.
        Close();
        if (events.Disconnected) {
            events.Disconnected(DisconnectCause::ConnectFailed);
        }
    }
}
