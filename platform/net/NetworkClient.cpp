/*
 * Runs the client side of a room service: public calls check the local state, send a protocol
 * message and update local state, while answers arrive later through Poll. Poll collects what the
 * transport reports, then HandleMessage applies each message to the room, its players and its
 * network objects, and Notify tells the scene's listening components. _state decides which calls
 * are allowed, moving from Disconnected through Connecting and Handshake to Ready, and from there
 * through Joining, InRoom and Leaving. While a scene loads, messages wait in _held so that they
 * are applied in order afterwards. _identities maps view ids to object handles, and _pendingRpcs
 * keeps calls whose object does not exist yet.
 */
#include "platform/net/NetworkClient.h"

#include <type_traits>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/NetworkBodySync.h"
#include "platform/net/NetworkIdentity.h"

namespace {

using protocol::KindOf;

// The NetworkIdentity components of an instance, in template order: an object's own, then its
// children's, depth first; inactive ones included.
void CollectIdentities(GameObject& object, std::vector<NetworkIdentity*>& out) {
    // Spawn pairs this list with the view ids of a message by index, so all clients must walk a
    // template in the same order; changing it would give ids to the wrong objects.
    for (NetworkIdentity* identity : object.GetComponents<NetworkIdentity>()) {
        out.push_back(identity);
    }
    for (Transform* child : object.GetTransform().Children()) {
        CollectIdentities(child->GetGameObject(), out);
    }
}

}  // namespace

// The local player is created once and kept across connections and rooms; joining a room fills in
// its actor number and puts this same object in the player list.
NetworkClient::NetworkClient(App& app, std::unique_ptr<ClientTransport> transport)
    : _app(&app),
      _transport(std::move(transport)),
      _localPlayer(std::make_shared<NetworkPlayer>(this, protocol::PlayerInfo{}, true)) {}

NetworkClient::~NetworkClient() {
    if (_transport && _transport->IsConnected()) {
        _transport->Disconnect();
    }
    // Players are shared and may outlive the client, so their pointers back to it are cleared.
    _localPlayer->_client = nullptr;
    if (_room) {
        for (auto& [actor, player] : _room->_players) {
            player->_client = nullptr;
        }
    }
}

NetworkClient& NetworkClient::Install(App& app, std::unique_ptr<ClientTransport> transport) {
    NetworkClient& client = app.Install(std::make_unique<NetworkClient>(app, std::move(transport)));
    // The system and the listener keep a reference to the client, so it must exist for as long as
    // the app runs them.
    app.AddSystem(App::Phase::Network, [&client](float) { client.Poll(); });
    app.AddSceneLoadedListener([&client](const std::string&, bool) { client.OnSceneLoaded(); });
    return client;
}

// ---- connection ----

bool NetworkClient::ConnectUsingSettings() {
    return Connect(_settings.Host, _settings.Port);
}

bool NetworkClient::Connect(const std::string& host, uint16_t port) {
    if (!Require(_transport != nullptr, "Connect", "install the client with a transport")) {
        return false;
    }
    if (!Require(_state == State::Disconnected, "Connect",
                 "disconnect first; the client is connected or connecting")) {
        return false;
    }
    // True from here on means that the attempt has begun, not that it succeeded; the outcome
    // arrives through Poll. The request flag must be off, because Poll takes a set flag as the end
    // of the connection.
    _state = State::Connecting;
    _lastDisconnectCause.reset();
    _disconnectRequested = false;
    _localPlayer->_userId = _settings.UserId;
    _localPlayer->_nickName = _settings.NickName;
    _transport->Connect(host, port);
    return true;
}

void NetworkClient::Disconnect() {
    if (_state == State::Disconnected || _disconnectRequested) {
        return;
    }
    // Only notes the wish: _state and the room stay until the next Poll, which cleans up and
    // notifies. Listeners therefore never run inside this call, though IsConnected is false at
    // once.
    _disconnectRequested = true;
    _transport->Disconnect();
}

bool NetworkClient::IsConnected() const {
    // Handshake, Joining and Leaving count as connected here, although most operations are refused
    // in them.
    return _state != State::Disconnected && _state != State::Connecting && !_disconnectRequested;
}

bool NetworkClient::IsConnectedAndReady() const {
    // Joining and Leaving are excluded because an answer of the service is still due in them.
    return (_state == State::Ready || _state == State::InRoom) && !_disconnectRequested;
}

// ---- lobby and rooms ----

bool NetworkClient::JoinLobby() {
    if (!Require(_state == State::Ready, "JoinLobby", "wait for OnConnectedToMaster")) {
        return false;
    }
    if (!Send(protocol::JoinLobby{})) {
        return false;
    }
    // OnJoinedLobby comes from this flag at the next Poll, not from a reply of the service, so the
    // callback does not run inside this call.
    _lobbyNoticePending = !_inLobby;
    _inLobby = true;
    return true;
}

bool NetworkClient::StartJoin(const protocol::Message& request, bool creates) {
    // Since this demands Ready and success moves on to Joining, just one join can be under way.
    // JoinedRoom ends it, or a refusal in HandleOperationResult, which goes back to Ready.
    if (!Require(_state == State::Ready, "joining a room",
                 "wait for OnConnectedToMaster, and leave the current room first")) {
        return false;
    }
    if (!Send(request)) {
        return false;
    }
    _state = State::Joining;
    // Remembered for a refusal, which picks the callback to raise by it.
    _joinCreates = creates;
    return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return StartJoin(protocol::CreateRoom{name, options}, true);
}

bool NetworkClient::JoinRoom(const std::string& name) {
    return StartJoin(protocol::JoinRoom{name}, false);
}

bool NetworkClient::JoinRandomRoom() {
    // The first field tells the service whether it may create a room; it is false here and true in
    // JoinRandomOrCreateRoom.
    return StartJoin(protocol::JoinRandomRoom{false, {}, ""}, false);
}

bool NetworkClient::JoinRandomOrCreateRoom(const std::string& name, const RoomOptions& options) {
    return StartJoin(protocol::JoinRandomRoom{true, options, name}, true);
}

bool NetworkClient::LeaveRoom() {
    if (!Require(_state == State::InRoom, "LeaveRoom", "join a room first")) {
        return false;
    }
    if (!Send(protocol::LeaveRoom{})) {
        return false;
    }
    // The room and its objects stay until LeftRoom arrives, so messages for them are still applied
    // in the meantime.
    _state = State::Leaving;
    return true;
}

bool NetworkClient::FindFriends(const std::vector<std::string>& userIds) {
    if (!Require(IsConnectedAndReady(), "FindFriends", "wait for OnConnectedToMaster")) {
        return false;
    }
    return Send(protocol::FindFriends{userIds});
}

bool NetworkClient::CloseConnection(const NetworkPlayer& player) {
    if (!Require(IsMasterClient(), "CloseConnection", "only the master client may close")) {
        return false;
    }
    if (!Require(_settings.EnableCloseConnection, "CloseConnection",
                 "set Settings().EnableCloseConnection before connecting")) {
        return false;
    }
    // _room is not null here, because IsMasterClient is true only inside a room.
    if (!Require(!player.IsLocal() && _room->GetPlayer(player.ActorNumber()) != nullptr,
                 "CloseConnection", "pass another member of the current room")) {
        return false;
    }
    return Send(protocol::CloseConnection{player.ActorNumber()});
}

void NetworkClient::SetNickName(const std::string& nickName) {
    _settings.NickName = nickName;
    _localPlayer->_nickName = nickName;
    // Without a connection storing the name is enough: Connect copies it to the local player and
    // the Hello message reads it from the settings.
    if (IsConnected()) {
        Send(protocol::NicknameChange{nickName});
    }
}

bool NetworkClient::IsMasterClient() const {
    return _room != nullptr && _room->_masterActor == LocalActor();
}

NetworkPlayer* NetworkClient::MasterClient() const {
    // The result can be null even in a room, when the master's actor is not among the known
    // players.
    return _room != nullptr ? _room->GetPlayer(_room->_masterActor) : nullptr;
}

void NetworkClient::LoadLevel(const std::string& name) {
    _app->LoadScene(name);
    // The local load happens for any caller, but only a master with scene syncing announces it.
    // Once it is announced, incoming messages wait for OnSceneLoaded, so that they meet the new
    // scene's objects.
    if (IsMasterClient() && _settings.AutomaticallySyncScene && Send(protocol::LoadScene{name})) {
        _holdingForScene = true;
    }
}

// ---- properties ----

void NetworkClient::ApplyChanges(Hashtable& target, const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        // Null stands for removal: {a: null, b: 2} applied to {a: 1} leaves {b: 2}.
        if (value.IsNull()) {
            target.Remove(key);
        } else {
            target.Set(key, value);
        }
    }
}

bool NetworkClient::SendPlayerProperties(NetworkPlayer& player, const Hashtable& changes) {
    // Leaving clears _client, so a player object kept from an earlier room is refused here.
    if (!Require(player._client == this, "SetCustomProperties",
                 "the player has left the room; look it up again in CurrentRoom()")) {
        return false;
    }
    if (_room == nullptr) {
        // The local player's properties go with it into the next room.
        if (!Require(player.IsLocal(), "SetCustomProperties", "join a room first")) {
            return false;
        }
        ApplyChanges(player._properties, changes);
        return true;
    }
    // Sending comes first, so the local copy stays as it was when the message cannot go out. After
    // that the change is visible at once, without waiting for the service.
    if (!Send(protocol::SetPlayerProperties{player.ActorNumber(), changes})) {
        return false;
    }
    ApplyChanges(player._properties, changes);
    return true;
}

bool NetworkClient::SendRoomProperties(const Hashtable& changes) {
    if (!Require(_room != nullptr, "Room SetCustomProperties", "join a room first")) {
        return false;
    }
    if (!Send(protocol::SetRoomProperties{changes})) {
        return false;
    }
    // The caller sees the change immediately, but OnRoomPropertiesUpdate is raised only by a
    // RoomPropertiesChanged message.
    ApplyChanges(_room->_properties, changes);
    return true;
}

void NetworkClient::SendRoomFlags(std::optional<bool> isOpen, std::optional<bool> isVisible) {
    if (!Require(IsMasterClient(), "Room SetIsOpen/SetIsVisible",
                 "only the master client may open, close, show or hide the room")) {
        return;
    }
    if (!Send(protocol::SetRoomFlags{isOpen, isVisible})) {
        return;
    }
    // An unset value leaves its flag alone: (false, unset) closes the room and keeps its
    // visibility.
    _room->_isOpen = isOpen.value_or(_room->_isOpen);
    _room->_isVisible = isVisible.value_or(_room->_isVisible);
}

// ---- objects ----

GameObject* NetworkClient::Instantiate(const std::string& name, Vector3 position,
                                       Quaternion rotation, ValueArray data) {
    if (!Require(_room != nullptr, "Instantiate", "join a room first")) {
        return nullptr;
    }
    // The view ids are left empty; Spawn fills them into this same object, which is then sent.
    protocol::Instantiation object{LocalActor(), name, position, rotation, {}, std::move(data)};
    // Spawning comes before sending because the ids are known only afterwards. A remote call made
    // while the instance awakes therefore leaves before the Instantiate message; receivers keep
    // such calls in _pendingRpcs.
    GameObject* root = Spawn(object, true);
    if (root != nullptr) {
        Send(protocol::Instantiate{object});
    }
    return root;
}

bool NetworkClient::Destroy(GameObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!Require(identity != nullptr && identity->ViewId() != 0, "Destroy",
                 "pass an object with a NetworkIdentity (use GameObject::Destroy for others)")) {
        return false;
    }
    if (!Require(identity->IsMine() || IsMasterClient(), "Destroy",
                 "only the owner or the master client may destroy a network object")) {
        return false;
    }
    // Sent first, while the identity can still be read.
    Send(protocol::DestroyObject{identity->ViewId()});
    object.Destroy();
    return true;
}

int NetworkClient::NextViewId() {
    for (int tries = 0; tries < ViewIdsPerActor - 1; ++tries) {
        // Numbers cycle from 1 to 999 and skip 0. For actor 3, a last number of 999 gives 999 %
        // 999 + 1 = 1 and so id 3001. Continuing after the last number keeps a freed id unused
        // until the cycle comes round again.
        _lastViewNumber = _lastViewNumber % (ViewIdsPerActor - 1) + 1;
        int id = LocalActor() * ViewIdsPerActor + _lastViewNumber;
        // Tests for the entry, not for a living object, so that ids Spawn has only reserved are
        // skipped too.
        if (!_identities.contains(id)) {
            return id;
        }
    }
    // 0 is never a valid network id and tells Spawn that the actor's range is used up.
    return 0;
}

// Creates an instance for both sides. With `allocate` it gives out new ids of the local actor and
// writes them into `object`; without it, it uses the ids that came with the message. It returns
// null when the template cannot be created or its identities and ids do not match.
GameObject* NetworkClient::Spawn(protocol::Instantiation& object, bool allocate) {
    if (!allocate) {
        for (int32_t id : object.ViewIds) {
            // Id 3007 splits into owner 3 and number 7. A message for actor 3 may therefore not
            // bring 4007, nor 3000 with its number 0, nor an id that a living object uses.
            if (id / ViewIdsPerActor != object.Owner || id % ViewIdsPerActor == 0 ||
                FindIdentity(id) != nullptr) {
                Log::Error(
                    "Ignored an instance of \"{}\" from actor {}: view id {} is outside "
                    "its range or in use (client and server builds may differ)",
                    object.Template, object.Owner, id);
                return nullptr;
            }
        }
    }
    Scene& scene = _app->GetScene();
    // An outer batch: the instance's components awake only after their view ids are set.
    scene.BeginBatch();
    GameObject* root =
        _app->Instantiate(object.Template, object.Position, object.Rotation.ZDegrees());
    if (root == nullptr) {
        // Every way out after BeginBatch must close the batch.
        scene.EndBatch();
        return nullptr;
    }
    std::vector<NetworkIdentity*> identities;
    CollectIdentities(*root, identities);
    if (allocate) {
        object.ViewIds.clear();
        for (size_t i = 0; i < identities.size(); ++i) {
            int id = NextViewId();
            if (id == 0) {
                // Stopping early leaves fewer ids than identities, which the check below reports
                // and undoes.
                break;
            }
            object.ViewIds.push_back(id);
            _identities[id] = {};  // reserved, so the next allocation skips it
        }
    }
    if (object.ViewIds.size() != identities.size()) {
        Log::Error(
            "Cannot create an instance of \"{}\": it has {} network identities and {} view "
            "ids (all view ids of actor {} in use, or templates differ between clients)",
            object.Template, identities.size(), object.ViewIds.size(), object.Owner);
        // Gives back the ids reserved above, which would otherwise stay taken without an object.
        for (int32_t id : object.ViewIds) {
            _identities.erase(id);
        }
        root->Destroy();
        scene.EndBatch();
        return nullptr;
    }
    // Id, owner, data and registry entry must all be in place before EndBatch, since components
    // awaking there may read them or send remote calls.
    for (size_t i = 0; i < identities.size(); ++i) {
        identities[i]->_viewId = object.ViewIds[i];
        identities[i]->_ownerActor = object.Owner;
        identities[i]->_instantiationData = object.Data;
        _identities[object.ViewIds[i]] = identities[i]->GetHandle();
    }
    scene.EndBatch();
    // Calls that came before the object now run, after its components have awoken.
    for (int32_t id : object.ViewIds) {
        FlushPendingFor(id);
    }
    return root;
}

void NetworkClient::Register(NetworkIdentity& identity) {
    int id = identity.ViewId();
    NetworkIdentity* existing = FindIdentity(id);
    // Registering twice is normal: Spawn has already entered its instances, and OnSceneLoaded goes
    // over scene objects that may have registered themselves.
    if (existing == &identity) {
        return;
    }
    // The first living holder keeps the id. An entry whose object is gone reads as null above and
    // is simply replaced.
    if (existing != nullptr) {
        Log::Error(
            "Two objects, \"{}\" and \"{}\", use view id {}; give each scene object its own "
            "_viewId (1..999)",
            existing->GetGameObject().Name(), identity.GetGameObject().Name(), id);
        return;
    }
    if (identity.IsSceneObject() && (id < 1 || id >= ViewIdsPerActor)) {
        Log::Error("\"{}\" has _viewId {}; scene objects use 1..999",
                   identity.GetGameObject().Name(), id);
        return;
    }
    _identities[id] = identity.GetHandle();
}

void NetworkClient::Unregister(NetworkIdentity& identity) {
    auto it = _identities.find(identity.ViewId());
    // The handle is compared because the id may belong to another object, for instance when this
    // one was refused as a duplicate; that entry must stay.
    if (it != _identities.end() && it->second == identity.GetHandle()) {
        _identities.erase(it);
    }
}

NetworkIdentity* NetworkClient::FindIdentity(int viewId) const {
    auto it = _identities.find(viewId);
    if (it == _identities.end()) {
        return nullptr;
    }
    // Going through the handle table gives null, not a dangling pointer, for an object that is
    // gone. The cast passes null through, so callers have one case to check.
    return dynamic_cast<NetworkIdentity*>(HandleTable<Component>::Global().Get(it->second));
}

void NetworkClient::DropInstantiated() {
    for (auto it = _identities.begin(); it != _identities.end();) {
        // Ids from ViewIdsPerActor up belong to actors and end with the room. Lower ids belong to
        // scene objects, which stay registered for the next room.
        if (it->first >= ViewIdsPerActor) {
            if (NetworkIdentity* identity = FindIdentity(it->first)) {
                identity->GetGameObject().Destroy();
            }
            it = _identities.erase(it);
        } else {
            ++it;
        }
    }
    _lastViewNumber = 0;
}

// ---- remote calls ----

void NetworkClient::SendRpc(NetworkIdentity& identity, const std::string& method, ValueArray args,
                            RpcTarget target, int targetActor) {
    if (!Require(_room != nullptr, "RPC", "join a room before sending remote calls")) {
        return;
    }
    if (!Require(identity.ViewId() != 0, "RPC",
                 "the object has no view id: set _viewId in the scene or network-instantiate it")) {
        return;
    }
    bool runHere = false;
    bool send = true;
    RpcTarget wire = target;
    switch (target) {
        case RpcTarget::All:
            runHere = true;
            // The caller runs its own copy below, so the service is asked to reach only the
            // others.
            wire = RpcTarget::Others;
            break;
        case RpcTarget::Others:
            break;
        case RpcTarget::MasterClient:
            // A master calling itself runs the method directly and sends nothing; any other client
            // sends and does not run it. A call to a single player works the same way.
            runHere = IsMasterClient();
            send = !runHere;
            break;
        case RpcTarget::Player:
            if (!Require(_room->GetPlayer(targetActor) != nullptr, "RPC",
                         "the target player is not in the room")) {
                return;
            }
            runHere = targetActor == LocalActor();
            send = !runHere;
            break;
    }
    // Sent before running here, so that calls the receiver makes reach the others after it.
    if (send && !Send(protocol::SendRpc{identity.ViewId(), method, args, wire, targetActor})) {
        // When sending fails, the local run is skipped too, so the call does not happen on this
        // client alone.
        return;
    }
    if (runHere) {
        identity.Dispatch(method, args, RpcInfo{LocalActor()});
    }
}

void NetworkClient::HandleRpc(const protocol::RpcEvent& event) {
    if (FindIdentity(event.ViewId) != nullptr) {
        // Older waiting calls for the same object go first to keep the order of arrival. They may
        // destroy the object, hence the second lookup; the new call then joins the queue.
        FlushPendingFor(event.ViewId);
        if (NetworkIdentity* identity = FindIdentity(event.ViewId)) {
            identity->Dispatch(event.Method, event.Args, RpcInfo{event.Sender});
            return;
        }
    }
    if (_pendingRpcs.size() >= MaxPendingRpcs) {
        Log::Error(
            "Dropped remote call \"{}\" for view id {}: {} calls already wait for objects "
            "that do not exist",
            event.Method, event.ViewId, MaxPendingRpcs);
        return;
    }
    // The time of arrival lets RetryPendingRpcs drop the call when its object does not appear in
    // time.
    _pendingRpcs.push_back({event, _app->GetTimeState().UnscaledNow});
}

void NetworkClient::FlushPendingFor(int viewId) {
    for (auto it = _pendingRpcs.begin(); it != _pendingRpcs.end();) {
        if (it->Event.ViewId != viewId) {
            ++it;
            continue;
        }
        // The call leaves the queue before it is dispatched, because a receiver may add or flush
        // calls itself and would otherwise run it again or invalidate the iterator.
        protocol::RpcEvent event = std::move(it->Event);
        it = _pendingRpcs.erase(it);
        NetworkIdentity* identity = FindIdentity(viewId);
        if (identity == nullptr) {
            // An earlier receiver may have removed the object. Calls still queued for it stay
            // there until the object returns or they expire.
            return;
        }
        identity->Dispatch(event.Method, event.Args, RpcInfo{event.Sender});
        it = _pendingRpcs.begin();  // receivers may have changed the queue
    }
}

void NetworkClient::RetryPendingRpcs() {
    double now = _app->GetTimeState().UnscaledNow;
    // Ids are collected first and flushed after the loop, as dispatching can change the queue
    // being walked. An id listed twice does no harm: its second flush finds nothing left.
    std::vector<int> ready;
    for (auto it = _pendingRpcs.begin(); it != _pendingRpcs.end();) {
        // Covers objects that appear without Spawn, such as scene objects registered after a load.
        if (FindIdentity(it->Event.ViewId) != nullptr) {
            ready.push_back(it->Event.ViewId);
            ++it;
        } else if (now - it->Since > PendingRpcSeconds) {
            Log::Error(
                "Dropped remote call \"{}\" for view id {}: no such object appeared "
                "within {} s",
                it->Event.Method, it->Event.ViewId, PendingRpcSeconds);
            it = _pendingRpcs.erase(it);
        } else {
            ++it;
        }
    }
    for (int viewId : ready) {
        FlushPendingFor(viewId);
    }
}

void NetworkClient::SendBodySync(const protocol::BodySync& body) {
    // Outside a room this returns without a log entry, unlike the calls that go through Require.
    if (_room != nullptr) {
        Send(body, Channel::Unreliable);
    }
}

// ---- scene loads ----

void NetworkClient::HandleSceneLoad(const std::string& name) {
    if (!_settings.AutomaticallySyncScene) {
        return;
    }
    // The load must finish after this method returns: OnSceneLoaded clears the flag set next, and
    // if it ran inside LoadScene the flag would stay set and messages would keep waiting.
    _app->LoadScene(name);
    _holdingForScene = true;
}

void NetworkClient::OnSceneLoaded() {
    // Only lifts the hold; the waiting messages are applied by the next Poll, after the scene's
    // objects are registered below.
    _holdingForScene = false;
    // Scene objects of inactive parts of the scene have not awoken; register them too.
    for (const auto& object : _app->GetScene().Objects()) {
        for (NetworkIdentity* identity : object->GetComponents<NetworkIdentity>()) {
            // Id 0 means that no id was set, and Register would report it as an error.
            if (identity->ViewId() != 0 && identity->IsSceneObject()) {
                Register(*identity);
            }
        }
    }
}

// ---- receiving ----

void NetworkClient::Poll() {
    if (_transport == nullptr) {
        return;
    }
    App::Scope scope(*_app);
    // The transport's callbacks only fill _inbox. Handling starts after its Poll has returned, so
    // handlers can call Send or Disconnect without re-entering the transport.
    ClientTransport::Events events;
    events.Connected = [this] { _inbox.push_back({Inbound::Kind::Connected, {}, {}}); };
    events.Received = [this](Channel, std::span<const uint8_t> bytes) {
        std::string error;
        std::optional<protocol::Message> message = protocol::Decode(bytes, &_types, error);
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
    // A moved-from vector has no promised content, hence the clear. Working on a local copy keeps
    // the loop below independent of whatever enters _inbox meanwhile.
    std::vector<Inbound> inbox = std::move(_inbox);
    _inbox.clear();

    // After a requested disconnect everything that still arrived is discarded, and the cause is
    // ClientRequest whatever the transport reported.
    if (_disconnectRequested) {
        HandleDisconnected(DisconnectCause::ClientRequest);
        return;
    }
    // Comes before the messages, so that OnJoinedLobby precedes the room list updates handled in
    // this poll.
    if (_lobbyNoticePending) {
        _lobbyNoticePending = false;
        Notify([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
    }
    // Held messages are older than those in the inbox and must be applied first.
    ReleaseHeld();
    for (Inbound& item : inbox) {
        if (_state == State::Disconnected && item.What != Inbound::Kind::Connected) {
            continue;  // the rest of a connection that has ended
        }
        switch (item.What) {
            case Inbound::Kind::Connected:
                // Must change before the Hello, because Send refuses to work while Connecting.
                // Requests remain blocked until Welcome sets Ready.
                _state = State::Handshake;
                Send(protocol::Hello{protocol::Version, _settings.UserId, _settings.NickName,
                                     _settings.GameVersion});
                Notify([](NetworkCallbacks& c) { c.OnConnected(); });
                break;
            case Inbound::Kind::Disconnected:
                // Not held back during a scene load; the cleanup throws away the messages that
                // still wait.
                HandleDisconnected(item.Cause);
                break;
            case Inbound::Kind::Message:
                // Even without a load, a new message queues behind those still held, or it would
                // overtake them.
                if (_holdingForScene || !_held.empty()) {
                    if (_held.size() >= MaxHeldMessages) {
                        Log::Error(
                            "Dropped a message held while the scene loads: {} are held "
                            "already",
                            MaxHeldMessages);
                    } else {
                        _held.push_back(std::move(item.Body));
                    }
                } else {
                    HandleMessage(item.Body);
                }
                break;
        }
    }
}

void NetworkClient::ReleaseHeld() {
    if (_holdingForScene) {
        return;
    }
    RetryPendingRpcs();
    // Checked again for each message, since one of them may start another scene load or end the
    // connection; the rest then stays queued or has been cleared.
    while (!_held.empty() && !_holdingForScene && _state != State::Disconnected) {
        protocol::Message message = std::move(_held.front());
        // Removed before handling, because a JoinedRoom message calls ReleaseHeld again from
        // inside and must not find itself in the queue.
        _held.pop_front();
        HandleMessage(message);
    }
}

void NetworkClient::HandleDisconnected(DisconnectCause cause) {
    // Makes the cleanup run once per connection. After a local end, the transport's own report
    // finds Disconnected and raises no second notice.
    if (_state == State::Disconnected) {
        return;
    }
    // The state is reset before any listener runs, so a call to Connect from OnDisconnected passes
    // its state check.
    _state = State::Disconnected;
    _lastDisconnectCause = cause;
    _disconnectRequested = false;
    _inLobby = false;
    _lobbyNoticePending = false;
    _roomList.clear();
    _held.clear();
    _pendingRpcs.clear();
    _holdingForScene = false;
    // Listeners hear that the room is gone before they hear that the connection is.
    if (_room != nullptr) {
        LeaveRoomLocally();
        Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
    }
    Notify([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); });
}

// Needs a room. It clears the room's local traces but neither changes _state nor notifies; both
// are left to the caller.
void NetworkClient::LeaveRoomLocally() {
    DropInstantiated();
    _pendingRpcs.clear();
    for (auto& [actor, player] : _room->_players) {
        // Others are cut off, since game code may still hold them. The local player keeps its
        // client and properties for the next room and loses only its actor number.
        if (!player->IsLocal()) {
            player->_client = nullptr;
        }
    }
    _room.reset();
    _localPlayer->_actor = 0;
}

// Returns shared ownership, so a player stays alive through a callback even when it has just been
// taken out of the room.
std::shared_ptr<NetworkPlayer> NetworkClient::FindPlayer(int actor) const {
    if (_room == nullptr) {
        return nullptr;
    }
    auto it = _room->_players.find(actor);
    return it == _room->_players.end() ? nullptr : it->second;
}

void NetworkClient::HandleOperationResult(const protocol::OperationResult& result) {
    // Success needs no action here: joining and leaving are completed by the JoinedRoom and
    // LeftRoom messages.
    if (result.Code == ErrorCode::Ok) {
        return;
    }
    const uint8_t op = result.Operation;
    const bool joining = _state == State::Joining;
    if (joining && (op == KindOf<protocol::CreateRoom>() || op == KindOf<protocol::JoinRoom>() ||
                    op == KindOf<protocol::JoinRandomRoom>())) {
        // Ready again before the callbacks, so a listener can try another room straight from its
        // failure notice.
        _state = State::Ready;
        ErrorCode code = result.Code;
        const std::string& message = result.Message;
        if (op == KindOf<protocol::JoinRoom>()) {
            Notify([&](NetworkCallbacks& c) { c.OnJoinRoomFailed(code, message); });
        } else if (op == KindOf<protocol::CreateRoom>() ||
                   (_joinCreates && code != ErrorCode::NoRandomMatchFound)) {
            // Join-random-or-create fails only when its creation fails.
            Notify([&](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, message); });
        } else {
            Notify([&](NetworkCallbacks& c) { c.OnJoinRandomFailed(code, message); });
        }
        return;
    }
    if (op == KindOf<protocol::LeaveRoom>() && _state == State::Leaving) {
        // A refused leave puts the client back in the room it never left.
        _state = _room != nullptr ? State::InRoom : State::Ready;
    }
    Log::Error("The room service refused an operation (kind {}): {} (code {})", op, result.Message,
               static_cast<int>(result.Code));
}

void NetworkClient::HandleJoinedRoom(const protocol::JoinedRoom& joined) {
    // A room still present here is replaced without an OnLeftRoom notice.
    if (_room != nullptr) {
        LeaveRoomLocally();
    }
    _room = std::make_unique<NetworkRoom>(*this, joined.Name, joined.Options);
    _room->_masterActor = joined.MasterActor;
    // Copied now because the loop below overwrites the local player's properties with the
    // service's version.
    Hashtable carried = _localPlayer->_properties;
    _localPlayer->_actor = joined.LocalActor;
    for (const protocol::PlayerInfo& info : joined.Players) {
        if (info.Actor == joined.LocalActor) {
            _localPlayer->_nickName = info.Nickname;
            _localPlayer->_properties = info.Properties;
            // The lasting local player object is reused, so references to it held by game code
            // remain right.
            _room->_players[info.Actor] = _localPlayer;
        } else {
            _room->_players[info.Actor] = std::make_shared<NetworkPlayer>(this, info, false);
        }
    }
    // Makes sure that the local player is a member even if the received list does not name it.
    _room->_players[joined.LocalActor] = _localPlayer;
    _state = State::InRoom;
    _lastViewNumber = 0;
    if (!carried.Empty()) {
        // Must follow the setting of _room; without a room the changes would be stored but not
        // sent. If {team: 2} was set beforehand and the service lists nothing, it is sent now and
        // stands again locally.
        SendPlayerProperties(*_localPlayer, carried);
    }
    // The lobby stops updating a member of a room, and sends a full list on return.
    _roomList.clear();
    // Decided before the listeners run, since they may change the scene themselves. A scene that
    // is already current is not loaded again.
    const bool load = _settings.AutomaticallySyncScene && !joined.Scene.empty() &&
                      joined.Scene != _app->GetScene().Name();
    // The creator gets both notices, creation first.
    if (joined.Created) {
        Notify([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
    }
    Notify([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    if (load) {
        HandleSceneLoad(joined.Scene);
    } else {
        ReleaseHeld();
    }
}

void NetworkClient::HandleMessage(const protocol::Message& message) {
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, protocol::Welcome>) {
                // Ready is reached only through a matching version, so no room request can go out
                // to a service with another protocol.
                if (m.ProtocolVersion != protocol::Version) {
                    Log::Error(
                        "The room service speaks protocol version {}, this client {}; "
                        "update the client or the server",
                        m.ProtocolVersion, protocol::Version);
                    _transport->Disconnect();
                    // Called directly to record this cause. The transport's later report of the
                    // disconnect finds the state already Disconnected and is skipped.
                    HandleDisconnected(DisconnectCause::ProtocolMismatch);
                    return;
                }
                _state = State::Ready;
                Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, protocol::OperationResult>) {
                HandleOperationResult(m);
            } else if constexpr (std::is_same_v<T, protocol::JoinedRoom>) {
                HandleJoinedRoom(m);
            } else if constexpr (std::is_same_v<T, protocol::LeftRoom>) {
                // Leaving is not required, so an unrequested LeftRoom ends the membership as well.
                if (_room != nullptr) {
                    LeaveRoomLocally();
                    _state = State::Ready;
                    Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerEntered>) {
                // The local player is already in the list, and a fresh object under its number
                // would split it in two.
                if (_room != nullptr && m.Player.Actor != LocalActor()) {
                    auto player = std::make_shared<NetworkPlayer>(this, m.Player, false);
                    _room->_players[m.Player.Actor] = player;
                    Notify([&](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerLeft>) {
                if (auto player = FindPlayer(m.Actor); player && !player->IsLocal()) {
                    _room->_players.erase(m.Actor);
                    // From now on SendPlayerProperties refuses this player, while the callback can
                    // still read it through the shared pointer.
                    player->_client = nullptr;
                    Notify([&](NetworkCallbacks& c) { c.OnPlayerLeftRoom(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::MasterChanged>) {
                // An unknown actor leaves the master as it was.
                if (auto player = FindPlayer(m.Actor)) {
                    _room->_masterActor = m.Actor;
                    Notify([&](NetworkCallbacks& c) { c.OnMasterClientSwitched(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::RoomPropertiesChanged>) {
                if (_room != nullptr) {
                    ApplyChanges(_room->_properties, m.Properties);
                    Notify([&](NetworkCallbacks& c) { c.OnRoomPropertiesUpdate(m.Properties); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerPropertiesChanged>) {
                if (auto player = FindPlayer(m.Actor)) {
                    ApplyChanges(player->_properties, m.Properties);
                    Notify([&](NetworkCallbacks& c) {
                        c.OnPlayerPropertiesUpdate(*player, m.Properties);
                    });
                }
            } else if constexpr (std::is_same_v<T, protocol::RoomFlagsChanged>) {
                if (_room != nullptr) {
                    _room->_isOpen = m.IsOpen;
                    _room->_isVisible = m.IsVisible;
                }
            } else if constexpr (std::is_same_v<T, protocol::RpcEvent>) {
                HandleRpc(m);
            } else if constexpr (std::is_same_v<T, protocol::Instantiated>) {
                if (_room != nullptr) {
                    // Spawn takes a reference it may write to, while the message is const, so it
                    // works on a copy.
                    protocol::Instantiation object = m.Object;
                    Spawn(object, false);
                }
            } else if constexpr (std::is_same_v<T, protocol::Destroyed>) {
                if (NetworkIdentity* identity = FindIdentity(m.ViewId)) {
                    identity->GetGameObject().Destroy();
                    // The entry goes at once, so the id no longer counts as taken.
                    _identities.erase(m.ViewId);
                }
            } else if constexpr (std::is_same_v<T, protocol::SceneLoad>) {
                HandleSceneLoad(m.Name);
            } else if constexpr (std::is_same_v<T, protocol::RoomListUpdate>) {
                for (const RoomInfo& room : m.Rooms) {
                    // Updates carry changes only and _roomList adds them up into the full list;
                    // the callback receives just the changes.
                    if (room.Removed) {
                        _roomList.erase(room.Name);
                    } else {
                        _roomList[room.Name] = room;
                    }
                }
                Notify([&](NetworkCallbacks& c) { c.OnRoomListUpdate(m.Rooms); });
            } else if constexpr (std::is_same_v<T, protocol::FriendList>) {
                Notify([&](NetworkCallbacks& c) { c.OnFriendListUpdate(m.Friends); });
            } else if constexpr (std::is_same_v<T, protocol::NicknameChanged>) {
                if (auto player = FindPlayer(m.Actor)) {
                    player->_nickName = m.Nickname;
                }
            } else if constexpr (std::is_same_v<T, protocol::Disconnecting>) {
                DisconnectCause cause =
                    m.Cause <= static_cast<uint8_t>(DisconnectCause::RateLimited)
                        ? static_cast<DisconnectCause>(m.Cause)
                        : DisconnectCause::BadData;
                _transport->Disconnect();
                HandleDisconnected(cause);
            } else if constexpr (std::is_same_v<T, protocol::BodySyncRelay>) {
                // Unlike a remote call, a body state for an unknown object is not kept.
                if (NetworkIdentity* identity = FindIdentity(m.Body.ViewId)) {
                    if (auto* sync = identity->GetComponent<NetworkBodySync>()) {
                        sync->Receive(m.Sender, m.Body);
                    }
                }
            } else {
                Log::Error(
                    "The room service sent a message of kind {}, which only clients "
                    "send; client and server builds may differ",
                    KindOf<T>());
            }
        },
        message);
}

// ---- helpers ----

bool NetworkClient::Send(const protocol::Message& message, Channel channel) {
    // Handshake passes this check, since the Hello is sent in it.
    if (_transport == nullptr || _state == State::Disconnected || _state == State::Connecting) {
        Log::Error("Cannot send to the room service: not connected; connect first");
        return false;
    }
    std::vector<uint8_t> bytes = protocol::Encode(message, &_types);
    if (bytes.empty()) {
        return false;  // Encode logged why
    }
    // True means that the transport was given the bytes, not that they arrived. Callers change
    // their own state only after it.
    _transport->Send(channel, bytes);
    return true;
}

bool NetworkClient::Require(bool condition, const char* operation, const char* fix) const {
    if (!condition) {
        Log::Error("Network {} refused: {}", operation, fix);
    }
    return condition;
}

void NetworkClient::Notify(const std::function<void(NetworkCallbacks&)>& notice) {
    App::Scope scope(*_app);
    // Handles are gathered before anyone is called, because a listener may create or destroy
    // objects and so change the lists walked here. Components added during a notice do not receive
    // it.
    std::vector<Handle> listeners;
    for (const auto& object : _app->GetScene().Objects()) {
        if (object->IsDestroyed()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            if (dynamic_cast<NetworkCallbacks*>(component.get()) != nullptr) {
                listeners.push_back(component->GetHandle());
            }
        }
    }
    for (Handle handle : listeners) {
        Component* component = HandleTable<Component>::Global().Get(handle);
        // Judged at the moment of the call, so a listener that an earlier one destroyed or
        // disabled is passed over.
        if (component != nullptr && component->IsActiveAndEnabled() &&
            !component->GetGameObject().IsDestroyed()) {
            notice(*dynamic_cast<NetworkCallbacks*>(component));
        }
    }
}
