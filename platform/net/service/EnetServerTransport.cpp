#include "platform/net/service/EnetServerTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/engine/Contract.h"
#include "platform/engine/Log.h"
#include "platform/net/service/EnetSupport.h"
#include "platform/net/wire/Protocol.h"

namespace {

// Serial numbers live above the slot index in a PeerId, so an id is never reused while the
// same slot serves a later connection.
constexpr uint32_t SlotBits = 12;
constexpr uint32_t SlotMask = (1u << SlotBits) - 1;
constexpr uint32_t MaxSerial = (1u << (32 - SlotBits)) - 1;
// Events dispatched by one Service call at most, so a flood cannot keep it from returning.
constexpr int EventBudget = 8192;

// The transport whose host is being serviced on this thread: ENet's intercept hook carries no
// user pointer, and it only runs inside enet_host_service.
thread_local EnetServerTransport* t_servicing = nullptr;

class ServicingScope {
public:
    explicit ServicingScope(EnetServerTransport* transport) : _previous(t_servicing) {
        t_servicing = transport;
    }
    ~ServicingScope() { t_servicing = _previous; }
    ServicingScope(const ServicingScope&) = delete;
    ServicingScope& operator=(const ServicingScope&) = delete;

private:
    EnetServerTransport* _previous;
};

}  // namespace

EnetServerTransport::EnetServerTransport(EnetServerOptions options)
    : _options(std::move(options)), _limiter(_options.ConnectsPerSecond, _options.ConnectBurst) {
    if (!_options.Clock) {
        _options.Clock = &EnetSupport::SteadyMs;
    }
    EnetSupport::Initialize();
}

EnetServerTransport::~EnetServerTransport() {
    if (_host == nullptr) {
        return;
    }
    for (size_t i = 0; i < _host->peerCount; ++i) {
        if (_slots[i].Connected) {
            enet_peer_disconnect_now(&_host->peers[i],
                                     static_cast<uint32_t>(DisconnectCause::ServerShutdown));
        }
    }
    enet_host_destroy(_host);
}

bool EnetServerTransport::Start() {
    if (_host != nullptr) {
        Contract::Broken(
            "EnetServerTransport::Start called twice; the server is already listening");
        return false;
    }
    if (_options.MaxPeers == 0 || _options.MaxPeers > ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        Log::Error("Peer count {} is out of range; use 1..{}", _options.MaxPeers,
                   static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID));
        return false;
    }
    ENetAddress address{};
    address.port = _options.Port;
    if (enet_address_set_host_ip(&address, _options.BindAddress.c_str()) != 0) {
        Log::Error("Bind address '{}' is not an IPv4 address; use e.g. 0.0.0.0 or 127.0.0.1",
                   _options.BindAddress);
        return false;
    }
    _host = enet_host_create(&address, _options.MaxPeers, EnetSupport::ChannelCount, 0, 0);
    if (_host == nullptr) {
        Log::Error(
            "Cannot listen on {}:{} (in use, or not an address of this machine); pick "
            "another --port or --bind",
            _options.BindAddress, _options.Port);
        return false;
    }
    EnetSupport::ConfigureHost(_host);
    _host->intercept = &EnetServerTransport::InterceptThunk;
    if (_options.MaxHalfOpenPeers == 0) {
        _options.MaxHalfOpenPeers = std::max<size_t>(1, _host->peerCount / 2);
    }
    _slots.assign(_host->peerCount, Slot{});
    return true;
}

uint16_t EnetServerTransport::Port() const {
    return _host != nullptr ? _host->address.port : 0;
}

int EnetServerTransport::InterceptThunk(ENetHost* host, ENetEvent*) {
    if (t_servicing == nullptr || t_servicing->_host != host) {
        return 0;
    }
    return t_servicing->InterceptDatagram() ? 1 : 0;
}

// True when the datagram is a connect attempt over its address's rate and must be dropped.
// Notes a connected peer whose datagram announces a packet over the message limit: ENet would
// refuse that fragment without acknowledging it, and the sender's reliable channel would stall
// until it timed out.
bool EnetServerTransport::InterceptDatagram() {
    const uint8_t* data = _host->receivedData;
    size_t length = _host->receivedDataLength;
    if (length < 2) {
        return false;
    }
    uint16_t peerField = static_cast<uint16_t>((data[0] << 8) | data[1]);
    uint16_t flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
    uint16_t session = peerField & ENET_PROTOCOL_HEADER_SESSION_MASK;
    uint16_t peerId = peerField & ~(flags | session);
    size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    // No compressor is set: ENet drops compressed datagrams itself.
    if (length <= headerSize || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)) {
        return false;
    }
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        NoteOversize(peerId, session >> ENET_PROTOCOL_HEADER_SESSION_SHIFT,
                     {data + headerSize, length - headerSize});
        return false;
    }
    // Only datagrams addressed to no peer yet can carry a CONNECT that claims a slot.
    if ((data[headerSize] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
        return false;
    }
    // A client repeats its connect until the answer reaches it; ENet drops the repeats of one
    // it took, so only the first of them is an attempt.
    if (RepeatsTakenConnect({data + headerSize, length - headerSize})) {
        return false;
    }
    if (_halfOpen >= _options.MaxHalfOpenPeers) {
        ++_halfOpenFullConnects;
        return true;  // unanswered: the half-open slots are all taken
    }
    switch (_limiter.Check(_host->receivedAddress.host, _options.Clock())) {
        case ConnectRateLimiter::Verdict::Allowed:
            ++_halfOpen;  // at most one slot more until WatchHalfOpen counts again
            return false;
        case ConnectRateLimiter::Verdict::Refused:
            ++_rateLimitedConnects;
            Log::Error(
                "Refusing connects from {}: over {} per second (raise --connect-rate if "
                "many players share that address)",
                EnetSupport::ToString(_host->receivedAddress), _options.ConnectsPerSecond);
            return true;
        case ConnectRateLimiter::Verdict::RefusedAgain:
            ++_rateLimitedConnects;
            return true;
    }
    return true;
}

bool EnetServerTransport::RepeatsTakenConnect(std::span<const uint8_t> commands) const {
    if (commands.size() < sizeof(ENetProtocolConnect)) {
        return false;  // too short to be taken: ENet drops it
    }
    // The connect id travels as the client drew it, unconverted, and ENet compares it so.
    uint32_t connectId = 0;
    std::memcpy(&connectId, commands.data() + offsetof(ENetProtocolConnect, connectID),
                sizeof(connectId));
    const ENetAddress& from = _host->receivedAddress;
    for (size_t i = 0; i < _host->peerCount; ++i) {
        const ENetPeer& peer = _host->peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED &&
            peer.state != ENET_PEER_STATE_CONNECTING && peer.address.host == from.host &&
            peer.address.port == from.port && peer.connectID == connectId) {
            return true;
        }
    }
    return false;
}

void EnetServerTransport::NoteOversize(uint16_t index, uint16_t session,
                                       std::span<const uint8_t> commands) {
    if (index >= _slots.size() || !_slots[index].Connected ||
        _slots[index].Closing != DisconnectCause::None) {
        return;
    }
    // The datagram counts only when ENet would take it as this peer's.
    const ENetPeer& peer = _host->peers[index];
    if (peer.address.host != _host->receivedAddress.host ||
        peer.address.port != _host->receivedAddress.port ||
        (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID &&
         session != peer.incomingSessionID)) {
        return;
    }
    if (EnetSupport::LargestFragmentedPacket(commands) > _host->maximumPacketSize) {
        _oversized.push_back(IdOf(index));
    }
}

void EnetServerTransport::DropOversized() {
    if (_oversized.empty()) {
        return;
    }
    for (PeerId id : _oversized) {
        ENetPeer* target = Find(id);
        Slot& slot = _slots[id & SlotMask];
        if (target == nullptr || slot.Closing != DisconnectCause::None) {
            continue;
        }
        ENetPeer& peer = *target;
        Log::Error("Closing connection {} from {}: it sent a packet over the {} byte message limit",
                   id, EnetSupport::ToString(peer.address), protocol::MaxMessageBytes);
        // At once, without what was queued for it; the handler forgets the peer now, so the
        // disconnect's completion is not reported again.
        enet_peer_disconnect(&peer, static_cast<uint32_t>(DisconnectCause::BadData));
        slot.Connected = false;
        --_connected;
        if (_handler != nullptr) {
            _handler->OnDisconnected(id, DisconnectCause::BadData);
        }
    }
    _oversized.clear();
    // The disconnects go out now, not with the next pass, which may be a service wait away.
    enet_host_flush(_host);
}

PeerId EnetServerTransport::IdOf(size_t index) const {
    return (_slots[index].Serial << SlotBits) | static_cast<uint32_t>(index);
}

ENetPeer* EnetServerTransport::Find(PeerId peer) {
    size_t index = peer & SlotMask;
    if (_host == nullptr || index >= _slots.size()) {
        return nullptr;
    }
    const Slot& slot = _slots[index];
    if (!slot.Connected || slot.Serial != (peer >> SlotBits)) {
        return nullptr;
    }
    return &_host->peers[index];
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) {
    SendToMany({&peer, 1}, channel, bytes);
}

void EnetServerTransport::SendToMany(std::span<const PeerId> peers, Channel channel,
                                     std::span<const uint8_t> bytes) {
    if (!IsSendablePacket(bytes, "ENet server")) {
        return;
    }
    _targets.clear();
    for (PeerId peer : peers) {
        // Peers gone already are skipped; the handler hears of them through OnDisconnected.
        if (ENetPeer* target = Find(peer)) {
            _targets.push_back(target);
        }
    }
    if (!_targets.empty() && !EnetSupport::SendToPeers(_targets, channel, bytes)) {
        Log::Error("Out of memory for a packet to {} peers", _targets.size());
    }
}

void EnetServerTransport::Disconnect(PeerId peer, DisconnectCause cause) {
    ENetPeer* target = Find(peer);
    if (target == nullptr) {
        return;
    }
    Slot& slot = _slots[peer & SlotMask];
    if (slot.Closing != DisconnectCause::None) {
        return;
    }
    slot.Closing = cause;
    // Later: what was queued for the peer (e.g. the message saying why) goes out first.
    enet_peer_disconnect_later(target, static_cast<uint32_t>(cause));
}

void EnetServerTransport::Dispatch(ENetEvent& event) {
    DropOversized();  // before anything else the pass brought
    size_t index = static_cast<size_t>(event.peer - _host->peers);
    Slot& slot = _slots[index];
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            // With fewer channels every message of the unreliable one would be lost unnoticed.
            if (event.peer->channelCount < EnetSupport::ChannelCount) {
                Log::Error("Refusing the connect from {}: it asked for {} channels, not {}",
                           EnetSupport::ToString(event.peer->address), event.peer->channelCount,
                           EnetSupport::ChannelCount);
                enet_peer_disconnect(event.peer, static_cast<uint32_t>(DisconnectCause::BadData));
                ++_refusedMalformed;
                break;
            }
            if (_shuttingDown) {
                enet_peer_disconnect(event.peer,
                                     static_cast<uint32_t>(DisconnectCause::ServerShutdown));
                ++_refusedDraining;
                break;
            }
            slot.Serial = slot.Serial >= MaxSerial ? 1 : slot.Serial + 1;
            slot.Connected = true;
            slot.Closing = DisconnectCause::None;
            ++_connected;
            EnetSupport::ConfigurePeer(event.peer, _options.PeerTimeoutMs);
            PeerId id = IdOf(index);
            if (_handler != nullptr) {
                _handler->OnConnected(id, EnetSupport::ToString(event.peer->address));
            }
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            PeerId id = IdOf(index);
            if (slot.Connected && slot.Closing == DisconnectCause::None && _handler != nullptr) {
                Channel channel = event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
                _handler->OnReceived(id, channel, {event.packet->data, event.packet->dataLength});
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (!slot.Connected) {
                break;
            }
            PeerId id = IdOf(index);
            DisconnectCause cause = slot.Closing != DisconnectCause::None
                                        ? slot.Closing
                                        : EnetSupport::CauseFromData(event.data);
            slot.Connected = false;
            slot.Closing = DisconnectCause::None;
            --_connected;
            if (_handler != nullptr) {
                _handler->OnDisconnected(id, cause);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetServerTransport::Flush() {
    if (_host != nullptr) {
        enet_host_flush(_host);
    }
}

int EnetServerTransport::Service(uint32_t timeoutMs) {
    if (_host == nullptr) {
        return 0;
    }
    ServicingScope scope(this);
    int dispatched = EnetSupport::ServicePass(_host, timeoutMs, EventBudget,
                                              [this](ENetEvent& event) { Dispatch(event); });
    DropOversized();
    WatchHalfOpen();
    if (dispatched < 0) {
        Log::Error("ENet service failed on port {}; the socket may have been closed", Port());
        return 0;
    }
    return dispatched;
}

void EnetServerTransport::WatchHalfOpen() {
    _halfOpen = 0;
    for (size_t i = 0; i < _host->peerCount; ++i) {
        ENetPeer& peer = _host->peers[i];
        if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
            peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
            peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED) {
            ++_halfOpen;
            // A handshake takes one round trip: one that is not answered within the lower
            // end of the silent-peer bound frees its slot. Only the timeouts are set (fields,
            // set again harmlessly on every pass); the rest of the peer's configuration waits
            // until the connect completes.
            enet_peer_timeout(&peer, EnetSupport::TimeoutLimit, EnetSupport::TimeoutMinimumMs,
                              EnetSupport::TimeoutMinimumMs);
        }
    }
}

uint64_t EnetServerTransport::RefusedConnects(DisconnectCause cause) const {
    switch (cause) {
        case DisconnectCause::BadData:
            return _refusedMalformed;
        case DisconnectCause::ServerShutdown:
            return _refusedDraining;
        default:
            return 0;
    }
}

void EnetServerTransport::SetConnectRate(uint32_t perSecond, uint32_t burst) {
    _options.ConnectsPerSecond = perSecond;
    _options.ConnectBurst = burst;
    _limiter.SetRate(perSecond, burst);
}

void EnetServerTransport::BeginShutdown() {
    if (_host == nullptr || _shuttingDown) {
        return;
    }
    _shuttingDown = true;
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Connected) {
            PeerId id = IdOf(i);
            Disconnect(id, DisconnectCause::ServerShutdown);
        }
    }
    enet_host_flush(_host);
}

void EnetServerTransport::Shutdown(uint32_t timeoutMs) {
    if (_host == nullptr) {
        return;
    }
    BeginShutdown();
    // A real wait for peers' acknowledgements: bounded by the steady clock whatever Clock is.
    uint64_t deadline = EnetSupport::SteadyMs() + timeoutMs;
    while (_connected > 0 && EnetSupport::SteadyMs() < deadline) {
        Service(10);
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.Connected) {
            continue;
        }
        PeerId id = IdOf(i);
        enet_peer_reset(&_host->peers[i]);
        slot.Connected = false;
        --_connected;
        if (_handler != nullptr) {
            _handler->OnDisconnected(id, DisconnectCause::ServerShutdown);
        }
    }
    enet_host_destroy(_host);
    _host = nullptr;
    _slots.clear();
    _shuttingDown = false;
}
